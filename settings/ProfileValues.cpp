/*
 * Turns settings text into 32-bit integers and colours, and colours back into text.
 * integerFromText() does the parsing; profileIntegerFromText() rewrites a 0x prefix for it, and
 * colourFromText() falls back on it when no colour name matches. colourToText() searches the same
 * name table the other way. No state is kept between calls, and text that does not convert gives
 * an empty optional.
 */
#include "settings/ProfileValues.h"

#include <array>
#include <utility>

namespace larkpost {
namespace {

struct NamedColour {
    QStringView name;
    TColor colour;
};

// Red is the low byte: clRed is 0x0000FF and clBlue 0xFF0000. The size must match the entries:
// with fewer than 42, a blank last entry would turn an empty text into colour 0.
constexpr std::array<NamedColour, 42> NamedColours{{
    {u"clBlack", 0x000000},  {u"clMaroon", 0x000080}, {u"clGreen", 0x008000},   {u"clOlive", 0x008080},
    {u"clNavy", 0x800000},   {u"clPurple", 0x800080}, {u"clTeal", 0x808000},    {u"clGray", 0x808080},
    {u"clSilver", 0xC0C0C0}, {u"clRed", 0x0000FF},    {u"clLime", 0x00FF00},    {u"clYellow", 0x00FFFF},
    {u"clBlue", 0xFF0000},   {u"clFuchsia", 0xFF00FF}, {u"clAqua", 0xFFFF00},   {u"clWhite", 0xFFFFFF},
    // The system colours stand for the element's current colour.
    {u"clScrollBar", 0x80000000}, {u"clBackground", 0x80000001}, {u"clActiveCaption", 0x80000002},
    {u"clInactiveCaption", 0x80000003}, {u"clMenu", 0x80000004}, {u"clWindow", 0x80000005},
    {u"clWindowFrame", 0x80000006}, {u"clMenuText", 0x80000007}, {u"clWindowText", 0x80000008},
    {u"clCaptionText", 0x80000009}, {u"clActiveBorder", 0x8000000A}, {u"clInactiveBorder", 0x8000000B},
    {u"clAppWorkSpace", 0x8000000C}, {u"clHighlight", 0x8000000D}, {u"clHighlightText", 0x8000000E},
    {u"clBtnFace", 0x8000000F}, {u"clBtnShadow", 0x80000010}, {u"clGrayText", 0x80000011},
    {u"clBtnText", 0x80000012}, {u"clInactiveCaptionText", 0x80000013}, {u"clBtnHighlight", 0x80000014},
    {u"cl3DDkShadow", 0x80000015}, {u"cl3DLight", 0x80000016}, {u"clInfoText", 0x80000017},
    {u"clInfoBk", 0x80000018},
    {u"clNone", 0x1FFFFFFF},
}};

// Gives 0 to 15, or -1 for anything but an ASCII digit or letter a to f. The caller rejects
// letters in decimal text by comparing with its base.
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace

std::optional<qint32> integerFromText(QStringView text)
{
    bool negative = false;
    // The sign comes before the "$": "-$10" gives -16, while "$-10" fails at the minus.
    if (!text.isEmpty() && (text.front() == u'-' || text.front() == u'+')) {
        negative = text.front() == u'-';
        text = text.sliced(1);
    }
    const bool hex = text.startsWith(u'$');
    if (hex)
        text = text.sliced(1);
    // Catches "", "-" and "$", which would otherwise pass the loop and read as 0.
    if (text.isEmpty())
        return std::nullopt;

    const int base = hex ? 16 : 10;
    // Hexadecimal is a 32-bit pattern; decimal must fit the signed range.
    const quint64 limit = hex ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    quint64 value = 0;
    for (const QChar c : text) {
        const int digit = hexDigit(c);
        if (digit < 0 || digit >= base)
            return std::nullopt;
        value = value * quint64(base) + quint64(digit);
        // Tested after each digit, so the 64-bit value never wraps. "2147483648" fails here,
        // "-2147483648" passes.
        if (value > limit)
            return std::nullopt;
    }
    const auto pattern = static_cast<quint32>(value);
    // Negating the unsigned pattern avoids signed overflow at the lowest value. "$FFFFFFFF" gives
    // -1.
    return static_cast<qint32>(negative ? 0u - pattern : pattern);
}

std::optional<qint32> profileIntegerFromText(QStringView text)
{
    // The zero must come first, so "-0x10" is not rewritten and fails at the x.
    if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) {
        QString hex(u'$');
        hex += text.sliced(2);
        return integerFromText(hex);
    }
    return integerFromText(text);
}

std::optional<TColor> colourFromText(QStringView text)
{
    for (const auto& named : NamedColours) {
        if (text.compare(named.name, Qt::CaseInsensitive) == 0)
            return named.colour;
    }
    if (const auto value = integerFromText(text))
        return static_cast<TColor>(*value);
    return std::nullopt;
}

QString colourToText(TColor colour)
{
    for (const auto& named : NamedColours) {
        // The names are literals that live as long as the program: shared, not copied.
        if (named.colour == colour)
            return QString::fromRawData(named.name.data(), named.name.size());
    }
    // "$" and eight upper-case hexadecimal digits.
    QString text(9, u'$');
    // Fills from the right, four bits at a time; position 0 keeps its "$".
    for (qsizetype digit = 8; digit >= 1; --digit, colour >>= 4)
        text[digit] = QChar(u"0123456789ABCDEF"[colour & 0xF]);
    return text;
}

QString invalidIntegerMessage(QStringView text)
{
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

} // namespace larkpost
