/*
 * Keeps the sheet's texts and options and runs the amount rules of AmountFields.h on them, either
 * writing the changes back or working on other texts.
 */
#include "reply/Sheet.h"

namespace larkpost {

Sheet::Sheet()
{
    // defaultCommaFlags() sets all ten flags, so those of fields 1 to 5 are cleared here;
    // setOptions() then leaves them at 0.
    for (int index = 1; index < FirstCommaField; ++index)
        options_.commaFlags[index] = 0;
}

Sheet::Sheet(const FieldOptions& options) : Sheet()
{
    setOptions(options);
}

void Sheet::setOptions(const FieldOptions& options)
{
    options_.titles = options.titles;
    options_.savedStrings = options.savedStrings;
    for (int index = FirstCommaField; index <= FieldCount; ++index)
        options_.commaFlags[index] = options.commaFlags[index];
}

std::vector<FieldChange> Sheet::leave(int index)
{
    std::vector<FieldChange> changes =
        changesOnLeave(index, texts_, options_.titles, options_.commaFlags, locale());
    // Applied in order, so a later change to the same field wins.
    for (const FieldChange& change : changes)
        texts_[change.index] = change.text;
    return changes;
}

void Sheet::fill(const FieldTexts& texts)
{
    texts_ = tidied(texts);
}

FieldTexts Sheet::tidied(const FieldTexts& texts) const
{
    return textsAfterLeavingEveryField(texts, options_.titles, options_.commaFlags, locale());
}

} // namespace larkpost
