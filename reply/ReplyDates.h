#pragma once
// The dates a reply can hold: "$date$", "$date+N$" and "$date-N$" (N calendar
// days from today), "$bdate+N$" (the N-th business day after today), with N
// from 0 to 999 in one to three decimal digits. Each may count from a named
// day instead of today: "$date(NAME)$", "$date(NAME)+N$", "$date(NAME)-N$",
// "$bdate(NAME)+N$", NAME being a field ("cw01".."cw10", its text read as a
// written day) or a name the caller gives a day (see NamedDays.h). The words
// match exactly in lower case; anything else, and a name without a day, stays
// as written.

#include "calendar/BusinessCalendar.h"
#include "reply/NamedDays.h"
#include "reply/ReplySheet.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

namespace larkpost {

// How dates are written and which days besides weekends and public holidays
// are no business days: the settings file's "Date" section.
struct DateSettings {
    QString format = defaultDateFormat();   // a Qt date format, written with Japanese names
    QList<QDate> daysOff;

    static QString defaultDateFormat();     // "M月d日(ddd)": "12月19日(土)"

    bool operator==(const DateSettings&) const = default;
};

// What rendering needs for the dates: the day it counts from, which the
// caller reads from the clock (or takes from the user) once per rendering
// or batch, and the named days of the order at hand. Without a valid day
// the date placeholders stay as written, named ones too.
struct ReplyDates {
    QDate today;
    DateSettings settings;
    NamedDays named;
};

// A name is at most this long: the text behind "$date(" is held only this far
// while it may still become a placeholder.
constexpr qsizetype kMaxDateNameLength = 64;

struct DatePlaceholder {
    bool businessDays = false;   // "$bdate+N$"
    int days = 0;                // signed for "$date-N$"
    QString name;                // empty: counted from today

    bool operator==(const DatePlaceholder&) const = default;
};

inline size_t qHash(const DatePlaceholder& placeholder, size_t seed = 0)
{
    return qHashMulti(seed, placeholder.name, placeholder.days, placeholder.businessDays);
}

// What the text from a "$" holds.
struct DatePlaceholderMatch {
    enum Kind {
        None,       // no date placeholder starts here
        Partial,    // the text ends inside what may still become one
        Found,
    } kind = None;
    qsizetype length = 0;   // for Found: the whole placeholder, both "$" included
    DatePlaceholder placeholder;   // for Found, without its name
    QStringView name;              // for Found: the name, within the text matched
};

// `text` starts with "$".
DatePlaceholderMatch matchDatePlaceholder(QStringView text);

// A date in the given Qt date format with Japanese month and weekday names,
// whatever the locale and time zone; an empty format writes the default.
QString formatReplyDate(QDate date, const QString& format);

// The placeholders' texts for one day and one set of field texts, each
// computed once.
class DateTexts {
public:
    explicit DateTexts(const ReplyDates& dates, const FieldTexts& fields = {});

    // Nothing when the placeholder names a day that is unknown or does not read.
    std::optional<QString> textOf(const DatePlaceholder& placeholder);
    std::optional<QDate> dateOf(const DatePlaceholder& placeholder) const;

private:
    std::optional<QDate> dayNamed(const QString& name) const;

    QDate today_;
    QString format_;
    BusinessCalendar calendar_;
    FieldTexts fields_;
    NamedDays named_;
    QHash<int, QString> calendarDays_;   // by offset
    QHash<int, QString> businessDays_;
    QHash<DatePlaceholder, std::optional<QString>> namedTexts_;
};

} // namespace larkpost
