#pragma once
// The days a date placeholder can count from by name ("$date(落札日)+5$")
// besides the ten fields, which the renderer reads from their texts itself:
// an order's columns and the days its stages' replies were first recorded.
// Whoever renders fills it in, so the engine knows nothing of where the days
// are kept.

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace larkpost {

class NamedDays {
public:
    // The first to give a name keeps it, even when its day is empty: a
    // column that does not read as a date does not let a stage of the same
    // name stand in for it.
    void add(const QString& name, std::optional<QDate> day);
    // A day as written (2026/12/16, 2026-12-16, 2026年12月16日, a time after it
    // ignored), read only when a placeholder asks for it.
    void addWritten(const QString& name, const QString& text);
    // Each header with the value below it, as written.
    void addColumns(const QStringList& headers, const QStringList& values);

    // Nothing for a name no one gave, or whose day is empty.
    std::optional<QDate> dayOf(const QString& name) const;
    bool isEmpty() const { return days_.isEmpty(); }

    bool operator==(const NamedDays&) const = default;

private:
    struct Day {
        std::optional<QDate> day;   // empty: read from `written`
        QString written;
        bool operator==(const Day&) const = default;
    };
    QHash<QString, Day> days_;
};

} // namespace larkpost
