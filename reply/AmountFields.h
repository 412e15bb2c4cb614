#pragma once
// What leaving a field does to the amounts on the reply sheet. Plain functions
// over the field texts, titles and comma flags: each answers what to write, and
// the caller (the window, or larkpost-render) writes it. Every failure is
// silent: the answer is then "nothing to write".

#include "reply/ReplySheet.h"

#include <QLocale>
#include <QString>
#include <optional>
#include <vector>

namespace larkpost {

struct FieldChange {
    int index;      // field index 1..10
    QString text;   // the new value text

    friend bool operator==(const FieldChange&, const FieldChange&) = default;
};

// The amount reformatting of one field: the text rewritten as a whole amount
// with group separators, or nothing when it is not an amount.
std::optional<QString> reformatAmount(const QString& text, const QLocale& locale);

// Leaving field 3: the new price text, only while field 3 keeps its title "落札価格".
std::optional<QString> priceOnLeave(const FieldTexts& texts, const FieldTitles& titles,
                                    const QLocale& locale);

// Leaving field 4: the total (field 5) and the rewritten shipping fee (field 4),
// both or neither; only while fields 4 and 5 keep the titles "発送料金" and
// "合計価格". The price is read from field 3 but never written here.
struct TotalUpdate {
    QString total;
    QString shippingFee;
};
std::optional<TotalUpdate> totalOnLeave(const FieldTexts& texts, const FieldTitles& titles,
                                        const QLocale& locale);

// Leaving one of fields 6 to 10: the reformatted text when the field's comma
// flag is exactly 1.
std::optional<QString> freeFieldOnLeave(const QString& text, int commaFlag, const QLocale& locale);

// Everything leaving field `index` writes, in the order it is written (field 5
// before field 4). Fields 1, 2 and 5 write nothing.
std::vector<FieldChange> changesOnLeave(int index, const FieldTexts& texts,
                                        const FieldTitles& titles, const CommaFlags& commaFlags,
                                        const QLocale& locale);

// The field texts after leaving every field once, from field 1 to field 10, as
// moving through the sheet with Tab after typing them does.
FieldTexts textsAfterLeavingEveryField(FieldTexts texts, const FieldTitles& titles, const CommaFlags& commaFlags,
                                       const QLocale& locale);

} // namespace larkpost
