#pragma once
// The reply sheet's state: the ten field texts and the field options (titles,
// saved strings, comma flags). It is the one place the amount rules are
// applied: the window's field rows show it, the orders fill it and read their
// tidied amounts from it, and larkpost-render tidies its values with it.

#include "reply/AmountFields.h"
#include "reply/ReplySheet.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace larkpost {

using SavedStrings = SheetArray<QStringList>;

// What the field options dialog edits of the reply sheet.
struct FieldOptions {
    FieldTitles titles = defaultTitles();
    SavedStrings savedStrings;
    CommaFlags commaFlags = defaultCommaFlags();   // fields 6..10 are stored

    bool operator==(const FieldOptions&) const = default;
};

class Sheet {
public:
    // Empty fields under the default titles; fields 6 to 10 carry the default
    // comma flag, the others none.
    Sheet();
    explicit Sheet(const FieldOptions& options);

    const FieldTexts& texts() const { return texts_; }
    const QString& text(int index) const { return texts_[index]; }
    void setText(int index, const QString& text) { texts_[index] = text; }

    const FieldOptions& options() const { return options_; }
    const FieldTitles& titles() const { return options_.titles; }
    const CommaFlags& commaFlags() const { return options_.commaFlags; }
    // The titles, the saved strings and the comma flags of fields 6 to 10: the
    // other fields have no comma flag of their own.
    void setOptions(const FieldOptions& options);

    // The locale the amounts are read and written in; the default locale of
    // the moment unless one is set.
    void setLocale(const QLocale& locale) { locale_ = locale; }
    QLocale locale() const { return locale_.value_or(QLocale()); }

    // Leaving field `index`: applies what the amount rules write and answers
    // the changes, in the order they were written.
    std::vector<FieldChange> leave(int index);
    // Sets every field and leaves each in turn, from field 1 to field 10, as
    // typing the values and moving through the sheet with Tab does.
    void fill(const FieldTexts& texts);
    // The texts as filling the sheet with them would leave them; the sheet
    // itself is unchanged.
    FieldTexts tidied(const FieldTexts& texts) const;

private:
    FieldTexts texts_;
    FieldOptions options_;
    std::optional<QLocale> locale_;
};

} // namespace larkpost
