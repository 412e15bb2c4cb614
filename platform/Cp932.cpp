#include "platform/Cp932.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QtGlobal>

#include <array>
#include <optional>
#include <unordered_map>
#include <vector>

namespace larkpost::cp932 {
namespace {

constexpr bool isLeadByte(unsigned byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

constexpr bool isTrailByte(unsigned byte)
{
    return byte >= 0x40 && byte <= 0xFC && byte != 0x7F;
}

constexpr bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The mapping of the code page, taken once from ICU's "windows-31j" converter.
// Qt's converter reports only that some input was bad, substitutes U+001A or
// U+FFFD depending on the case and silently keeps back a lead byte at the end
// of the input; with the mapping at hand the conversion knows exactly which
// bytes are not characters and can keep them as escapes.
struct Tables {
    std::array<char16_t, 256> single{};   // 0: not a single-byte character
    std::vector<char16_t> pair;           // by lead << 8 | trail; 0: unassigned
    std::vector<quint16> fromUnicode;     // bytes, a pair as lead << 8 | trail; 0: none
    // Every code of the characters that have more than one.
    std::unordered_map<char16_t, std::vector<quint16>> codesOfDuplicates;
};

Tables buildTables()
{
    Tables t;
    t.pair.assign(0x10000, 0);
    t.fromUnicode.assign(0x10000, 0);

    // A converter keeps its error flag once set (resetState() does not clear
    // it for ICU's converters), so every code gets a fresh one.
    constexpr auto Codec = "windows-31j";
    constexpr auto Flags = QStringConverter::Flag::Stateless;
    if (!QStringDecoder(Codec, Flags).isValid() || !QStringEncoder(Codec, Flags).isValid())
        qFatal("Qt has no windows-31j converter (Qt must be built with ICU)");

    // Decoding a whole row of trail bytes at once is much cheaper than one
    // converter per code; a row holding an unassigned code is done code by code.
    auto decodeRow = [&](QByteArrayView bytes, qsizetype characters) -> std::optional<QString> {
        QStringDecoder decoder(Codec, Flags);
        QString text = decoder(bytes);
        if (decoder.hasError() || text.size() != characters)
            return std::nullopt;
        return text;
    };
    auto decodeOne = [&](QByteArrayView bytes) -> char16_t {
        const auto text = decodeRow(bytes, 1);
        return text ? text->front().unicode() : char16_t(0);
    };

    // Every ASCII byte is itself. (ICU's table swaps 0x1A, 0x1C and 0x7F the
    // IBM way; Windows does not.)
    for (unsigned byte = 0; byte < 0x80; ++byte)
        t.single[byte] = char16_t(byte);
    for (unsigned byte = 0x80; byte < 0x100; ++byte) {
        if (!isLeadByte(byte))
            t.single[byte] = decodeOne(QByteArrayView(reinterpret_cast<const char*>(&byte), 1));
    }
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        if (!isLeadByte(lead))
            continue;
        QByteArray row;
        std::vector<unsigned> trails;
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            if (!isTrailByte(trail))
                continue;
            row += char(lead);
            row += char(trail);
            trails.push_back(trail);
        }
        if (const auto text = decodeRow(row, qsizetype(trails.size()))) {
            for (std::size_t k = 0; k < trails.size(); ++k)
                t.pair[lead << 8 | trails[k]] = (*text)[qsizetype(k)].unicode();
            continue;
        }
        for (const unsigned trail : trails) {
            const char bytes[2] = {char(lead), char(trail)};
            t.pair[lead << 8 | trail] = decodeOne(QByteArrayView(bytes, 2));
        }
    }

    // The bytes a character is written as. A character with several codes (the
    // NEC and IBM extensions repeat some) is written as Windows writes it: the
    // lowest code, except that the IBM extension (0xFA40..) is preferred over
    // the NEC-selected copy of it (0xED40..0xEEFC).
    auto rank = [](quint16 code) { return code >= 0xED00 && code < 0xEF00 ? code + 0x10000u : unsigned(code); };
    auto learn = [&](char16_t c, quint16 code) {
        if (c == 0)
            return;
        quint16& known = t.fromUnicode[c];
        if (known != 0) {
            auto& codes = t.codesOfDuplicates[c];
            if (codes.empty())
                codes.push_back(known);
            codes.push_back(code);
        }
        if (known == 0 || rank(code) < rank(known))
            known = code;
    };
    for (unsigned byte = 0; byte < 0x100; ++byte)
        learn(t.single[byte], quint16(byte));
    for (unsigned code = 0x8100; code < 0x10000; ++code)
        learn(t.pair[code], quint16(code));
    return t;
}

const Tables& tables()
{
    static const Tables t = buildTables();
    return t;
}

} // namespace

QString decode(QByteArrayView bytes, LineBreaks lineBreaks)
{
    const bool toLineFeed = lineBreaks == LineBreaks::ToLineFeed;
    const Tables& t = tables();
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype size = bytes.size();

    QString text(size, Qt::Uninitialized);
    auto* out = reinterpret_cast<char16_t*>(text.data());
    char16_t* const begin = out;
    for (qsizetype i = 0; i < size; ++i) {
        const unsigned byte = in[i];
        if (byte < 0x80) {
            if (byte == '\r' && toLineFeed) {
                *out++ = u'\n';
                if (i + 1 < size && in[i + 1] == '\n')
                    ++i;
            } else {
                *out++ = char16_t(byte);
            }
        } else if (isLeadByte(byte)) {
            const char16_t c = i + 1 < size ? t.pair[byte << 8 | in[i + 1]] : char16_t(0);
            if (c != 0) {
                *out++ = c;
                ++i;
            } else {
                // Only the lead byte is kept as an escape: the next byte may
                // start a character of its own.
                *out++ = escapeFor(static_cast<unsigned char>(byte));
            }
        } else {
            const char16_t c = t.single[byte];
            *out++ = c != 0 ? c : escapeFor(static_cast<unsigned char>(byte));
        }
    }
    text.resize(out - begin);
    return text;
}

qsizetype completeCharacters(QByteArrayView bytes)
{
    const Tables& t = tables();
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype size = bytes.size();
    qsizetype complete = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const unsigned byte = in[i];
        if (isLeadByte(byte)) {
            if (i + 1 == size)
                break;   // its partner may be the next byte
            if (t.pair[byte << 8 | in[i + 1]] != 0)
                ++i;     // as decode() reads it: a pair, or the lead byte alone
        }
        if (byte != '\r')
            complete = i + 1;
    }
    return complete;
}

namespace {

// The first byte the decoder sees of a code.
constexpr unsigned firstByte(quint16 code) { return code >= 0x100 ? unsigned(code >> 8) : code; }

// A character written right behind an escaped lead byte must not start with a
// byte that pairs with it, or the two would read back as another character. The
// file it came from had such a code (that is why the lead byte was escaped), so
// among the character's codes there is one that keeps the bytes apart.
quint16 codeBehindEscapedLead(const Tables& t, char16_t c, quint16 preferred, unsigned lead)
{
    if (t.pair[lead << 8 | firstByte(preferred)] == 0)
        return preferred;
    const auto duplicates = t.codesOfDuplicates.find(c);
    if (duplicates != t.codesOfDuplicates.end()) {
        for (const quint16 code : duplicates->second)
            if (t.pair[lead << 8 | firstByte(code)] == 0)
                return code;
    }
    return preferred;
}

} // namespace

std::optional<QByteArray> encode(QStringView text)
{
    const Tables& t = tables();
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    char* out = bytes.data();
    char* const begin = out;
    bool hasEscapes = false;
    int escapedLead = -1;   // the byte just written, when it is an escaped lead byte
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        int nextEscapedLead = -1;
        if (c < 0x80) {
            *out++ = char(c);
        } else if (isEscape(c)) {
            const unsigned byte = c - 0xF700u;
            *out++ = char(byte);
            hasEscapes = true;
            if (isLeadByte(byte))
                nextEscapedLead = int(byte);
        } else {
            quint16 code = t.fromUnicode[c];
            if (code == 0)
                return std::nullopt;
            if (escapedLead >= 0)
                code = codeBehindEscapedLead(t, c, code, unsigned(escapedLead));
            if (code >= 0x100)
                *out++ = char(code >> 8);
            *out++ = char(code & 0xFF);
        }
        escapedLead = nextEscapedLead;
    }
    bytes.resize(out - begin);
    // An escaped byte next to other bytes can still form a character of its own
    // (or an escape can stand for a byte that is a character); only what reads
    // back as the same text is a faithful form.
    if (hasEscapes && decode(bytes) != text)
        return std::nullopt;
    return bytes;
}

bool canEncode(QStringView text)
{
    return encode(text).has_value();
}

QStringView leftBytes(QStringView text, qsizetype maxBytes)
{
    const Tables& t = tables();
    qsizetype used = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        qsizetype width = 2;
        qsizetype units = 1;
        if (c < 0x80 || isEscape(c)) {
            width = 1;
        } else if (isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(text[i + 1].unicode())) {
            width = 4;
            units = 2;
        } else if (const quint16 code = t.fromUnicode[c]; code != 0 && code < 0x100) {
            width = 1;
        }
        if (used + width > maxBytes)
            return text.first(i);
        used += width;
        i += units - 1;
    }
    return text;
}

} // namespace larkpost::cp932
