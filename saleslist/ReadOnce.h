#pragma once
// Remembers what a reader made of each text: a sales list repeats its prices,
// fees and days, and reading them again costs more than looking them up.

#include <QHash>
#include <QString>
#include <functional>

namespace larkpost::orders {

template <typename Value>
class ReadOnce {
public:
    explicit ReadOnce(std::function<Value(const QString&)> read)
        : read_(std::move(read))
    {
    }

    Value operator()(const QString& text)
    {
        const auto known = values_.constFind(text);
        if (known != values_.constEnd())
            return *known;
        // A list of ever new texts starts again rather than growing without end.
        constexpr qsizetype MaxKept = 10000;
        if (values_.size() >= MaxKept)
            values_.clear();
        Value value = read_(text);
        values_.insert(text, value);
        return value;
    }

private:
    std::function<Value(const QString&)> read_;
    QHash<QString, Value> values_;
};

} // namespace larkpost::orders
