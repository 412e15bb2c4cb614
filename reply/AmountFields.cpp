/*
 * Works out which amount texts change when a field on the reply sheet is left. changesOnLeave
 * picks the rule by field index; the rules parse with TextToCurrency and write with FormatAmount.
 * Only textsAfterLeavingEveryField applies changes, and it does so to its own copy of the texts.
 */
#include "reply/AmountFields.h"

#include "reply/Amount.h"

namespace larkpost {

std::optional<QString> reformatAmount(const QString& text, const QLocale& locale)
{
    const std::optional<Currency> value = TextToCurrency(text, locale);
    if (!value)
        return std::nullopt;
    return FormatAmount(*value, locale);
}

std::optional<QString> priceOnLeave(const FieldTexts& texts, const FieldTitles& titles,
                                    const QLocale& locale)
{
    if (titles[3] != priceTitle())
        return std::nullopt;
    return reformatAmount(texts[3], locale);
}

std::optional<TotalUpdate> totalOnLeave(const FieldTexts& texts, const FieldTitles& titles,
                                        const QLocale& locale)
{
    if (titles[4] != shippingTitle() || titles[5] != totalTitle())
        return std::nullopt;
    const std::optional<Currency> price = TextToCurrency(texts[3], locale);
    if (!price)
        return std::nullopt;
    const std::optional<Currency> fee = TextToCurrency(texts[4], locale);
    if (!fee)
        return std::nullopt;
    // The unrounded amounts are added and rounding happens only in the output: price "1.5" and fee
    // "1.5" give total "3" and fee "2".
    const std::optional<Currency> total = addExactly(*price, *fee);
    if (!total)
        return std::nullopt;
    return TotalUpdate{FormatAmount(*total, locale), FormatAmount(*fee, locale)};
}

std::optional<QString> freeFieldOnLeave(const QString& text, int commaFlag, const QLocale& locale)
{
    if (commaFlag != 1)
        return std::nullopt;
    return reformatAmount(text, locale);
}

std::vector<FieldChange> changesOnLeave(int index, const FieldTexts& texts,
                                        const FieldTitles& titles, const CommaFlags& commaFlags,
                                        const QLocale& locale)
{
    if (index == 3) {
        if (auto price = priceOnLeave(texts, titles, locale))
            return {{3, *price}};
    } else if (index == 4) {
        if (auto update = totalOnLeave(texts, titles, locale))
            return {{5, update->total}, {4, update->shippingFee}};
    } else if (index >= FirstCommaField && index <= FieldCount) {
        // These fields depend on their comma flag alone; their titles are not looked at.
        if (auto text = freeFieldOnLeave(texts[index], commaFlags[index], locale))
            return {{index, *text}};
    }
    return {};
}

FieldTexts textsAfterLeavingEveryField(FieldTexts texts, const FieldTitles& titles, const CommaFlags& commaFlags,
                                       const QLocale& locale)
{
    for (int index = 1; index <= FieldCount; ++index) {
        // The changes are computed before any is written, but later fields see earlier results.
        // With the standard titles, "1.5" in fields 3 and 4 first turns the price into "2", so the
        // total is 3.5, written "4", not the "3" of leaving field 4 alone.
        for (const FieldChange& change : changesOnLeave(index, texts, titles, commaFlags, locale))
            texts[change.index] = change.text;
    }
    return texts;
}

} // namespace larkpost
