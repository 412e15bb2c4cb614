/*
 * Holds the fixed titles and colours of the ten fields in one table and derives the names and
 * placeholders from the field index. Names and default titles are built on first use and then
 * served from static arrays, so asking for them again builds no new text. Lookups go through
 * SheetArray, so an index outside 1..10 throws std::out_of_range instead of reading past the
 * table.
 */
#include "reply/ReplySheet.h"

namespace larkpost {
namespace {

struct FieldDefaults {
    const char16_t* title;
    TColor colour;
};

// Read with the field index 1..10, so the first row is field 1. Rows 3 to 5 hold the titles that
// switch the amount handling on; changing one here also changes what priceTitle(), shippingTitle()
// or totalTitle() returns.
constexpr SheetArray<FieldDefaults> kFields{{{
    {u"落札者名", 0x000004FF},   // red
    {u"商品名", 0x00FF0004},     // blue
    {u"落札価格", 0x0000ABFF},   // orange
    {u"発送料金", 0x0000CF00},   // green
    {u"合計価格", 0x00FF00E9},   // magenta
    {u"置換文字", 0x00EFD446},   // sky blue
    {u"置換文字", 0x0000ABAB},   // olive
    {u"置換文字", 0x00970EC7},   // purple
    {u"置換文字", 0x0000873D},   // dark green
    {u"置換文字", 0x00930036},   // indigo
}}};

} // namespace

QString fieldName(int index)
{
    // Made once: a settings file asks for the names some hundred times.
    static const FieldTexts names = [] {
        FieldTexts made;
        for (int field = 1; field <= FieldCount; ++field)
            made[field] = QStringLiteral("cw%1").arg(field, 2, 10, QLatin1Char('0'));
        return made;
    }();
    return names[index];
}

QString placeholder(int index)
{
    return QLatin1Char('$') + fieldName(index) + QLatin1Char('$');
}

// A number outside the sheet counts as no placeholder: "$cw07$" gives 0 * 10 + 7 = 7, while
// "$cw00$" and "$cw11$" both give 0.
int placeholderFieldAt(QStringView text, qsizetype at)
{
    constexpr qsizetype kLength = 6;   // "$cw01$"
    // This has to come before sliced(), which requires the six characters to exist.
    if (at < 0 || text.size() - at < kLength)
        return 0;
    const QStringView candidate = text.sliced(at, kLength);
    const auto digit = [](QChar c) { return c >= u'0' && c <= u'9' ? c.unicode() - u'0' : -1; };
    const int tens = digit(candidate[3]);
    const int ones = digit(candidate[4]);
    if (candidate[0] != u'$' || candidate[1] != u'c' || candidate[2] != u'w' || candidate[5] != u'$' || tens < 0 ||
        ones < 0)
        return 0;
    const int index = tens * 10 + ones;
    return index >= 1 && index <= FieldCount ? index : 0;
}

QString captionLabelText(int index)
{
    return QStringLiteral("（") + placeholder(index) + QStringLiteral("）");
}

QString defaultTitle(int index)
{
    static const FieldTitles titles = [] {
        FieldTitles made;
        for (int field = 1; field <= FieldCount; ++field)
            made[field] = QString::fromUtf16(kFields[field].title);
        return made;
    }();
    return titles[index];
}

TColor defaultHighlightColour(int index)
{
    return kFields[index].colour;
}

HighlightColours defaultHighlightColours()
{
    HighlightColours colours{};
    for (int index = 1; index <= FieldCount; ++index)
        colours[index] = defaultHighlightColour(index);
    return colours;
}

FieldTitles defaultTitles()
{
    FieldTitles titles;
    for (int index = 1; index <= FieldCount; ++index)
        titles[index] = defaultTitle(index);
    return titles;
}

CommaFlags defaultCommaFlags()
{
    CommaFlags flags;
    flags.fill(DefaultCommaFlag);
    return flags;
}

QString priceTitle() { return defaultTitle(3); }
QString shippingTitle() { return defaultTitle(4); }
QString totalTitle() { return defaultTitle(5); }

} // namespace larkpost
