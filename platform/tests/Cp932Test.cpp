#include "platform/Cp932.h"

#include <gtest/gtest.h>

#include <iconv.h>

using namespace larkpost;

namespace {

QByteArray bytesOf(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int v : values)
        bytes.append(char(v));
    return bytes;
}

struct KnownCharacter {
    const char16_t* text;
    QByteArray bytes;
};

} // namespace

TEST(Cp932, KnownCharactersRoundTrip)
{
    const KnownCharacter cases[] = {
        {u"～", bytesOf({0x81, 0x60})},                     // the Microsoft wave dash
        {u"①⑳", bytesOf({0x87, 0x40, 0x87, 0x53})},
        {u"㈱", bytesOf({0x87, 0x8A})},
        {u"ｱｲｳﾟ｡", bytesOf({0xB1, 0xB2, 0xB3, 0xDF, 0xA1})},   // half-width katakana
        {u"落札者名です。", bytesOf({0x97, 0x8E, 0x8E, 0x44, 0x8E, 0xD2, 0x96, 0xBC,
                                  0x82, 0xC5, 0x82, 0xB7, 0x81, 0x42})},
        {u"纊", bytesOf({0xFA, 0x5C})},                     // IBM kanji; trail byte is "\"
        {u"\uE000", bytesOf({0xF0, 0x40})},                 // user-defined area
        {u"\\~$[]", QByteArray("\\~$[]")},
        {u"\x1A\x1C\x7F\t", bytesOf({0x1A, 0x1C, 0x7F, 0x09})},   // control codes are themselves
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(cp932::encode(text), c.bytes);
        EXPECT_EQ(cp932::decode(c.bytes), text);
    }
}

// The mapping must be the one Windows uses; glibc's CP932 converter is an
// independent statement of it.
TEST(Cp932, EveryCodeDecodesAsGlibcCp932)
{
    iconv_t cd = iconv_open("UTF-16LE", "CP932");
    if (cd == iconv_t(-1))
        GTEST_SKIP() << "glibc has no CP932 converter here";
    auto viaIconv = [cd](const QByteArray& in) -> QString {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char* inPtr = const_cast<char*>(in.data());
        size_t inLeft = size_t(in.size());
        char16_t out[4];
        char* outPtr = reinterpret_cast<char*>(out);
        size_t outLeft = sizeof out;
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1) || inLeft != 0)
            return {};
        return QString::fromUtf16(out, qsizetype((sizeof out - outLeft) / 2));
    };

    int characters = 0;
    auto check = [&](const QByteArray& bytes) {
        const QString expected = viaIconv(bytes);
        const QString decoded = cp932::decode(bytes);
        if (expected.size() == 1) {
            ++characters;
            EXPECT_EQ(decoded, expected) << bytes.toHex().constData();
            EXPECT_EQ(cp932::decode(*cp932::encode(decoded)), decoded) << bytes.toHex().constData();
        } else {
            // Not a character: every byte is kept.
            EXPECT_EQ(cp932::encode(decoded), bytes) << bytes.toHex().constData();
        }
    };
    for (int byte = 0; byte < 0x100; ++byte)
        check(bytesOf({byte}));
    for (int lead = 0x81; lead <= 0xFC; ++lead)
        for (int trail = 0x40; trail <= 0xFC; ++trail)
            check(bytesOf({lead, trail}));
    iconv_close(cd);
    EXPECT_GT(characters, 9000);
}

TEST(Cp932, UndecodableBytesSurviveARoundTrip)
{
    const QByteArray cases[] = {
        bytesOf({0x80, 0xA0, 0xFD, 0xFE, 0xFF}),    // never characters
        bytesOf({'a', 0x81}),                       // lead byte at the end
        bytesOf({0x81, ' ', 'b'}),                  // lead byte before a blank
        bytesOf({0x81, 0x7F}),                      // 0x7F is no second byte
        bytesOf({0x85, 0x40}),                      // unassigned double-byte code
        bytesOf({0x85, 0x81, 0x60}),                // unassigned code, then "～"
        bytesOf({0x93, 0xFA, 0xFF, 0x96, 0x7B}),    // between Japanese characters
        // An escaped lead byte before a character with two codes: the preferred
        // code would pair with the escape, so the other one is written.
        bytesOf({0xEE, 0xEE, 0xF7}),
        bytesOf({0x82, 0xFA, 0x52}),
    };
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.toHex().constData());
        EXPECT_EQ(cp932::encode(cp932::decode(bytes)), bytes);
    }
    EXPECT_EQ(cp932::decode(bytesOf({0x93, 0xFA, 0xFF, 0x81})),
              QStringLiteral("日") + QChar(cp932::escapeFor(0xFF)) + QChar(cp932::escapeFor(0x81)));
}

TEST(Cp932, DuplicateCodesAreWrittenInThePreferredForm)
{
    // The NEC-selected form of 纊 reads as the same character as the IBM form.
    EXPECT_EQ(cp932::decode(bytesOf({0xED, 0x40})), u"纊");
    EXPECT_EQ(cp932::encode(u"纊"), bytesOf({0xFA, 0x5C}));
}

TEST(Cp932, TextItCannotHoldIsRefused)
{
    const QString cases[] = {
        QString::fromUtf8("a😀"),
        QStringLiteral("\u00A5"),                           // yen sign: 0x5C would read back as "\"
        QStringLiteral("\u2014"),                           // em dash
        QStringLiteral("\u20AC"),
        QString(QChar(0xF86F)),                             // ICU writes it as "№" one way
        QString(QChar(0xD800)),                             // lone surrogate
        QString(QChar(cp932::escapeFor(0x81))) + QLatin1Char('A'),      // would read back as "、"
        QString(QChar(cp932::escapeFor(0xB1))),             // 0xB1 is "ｱ"
    };
    for (const QString& text : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(cp932::encode(text).has_value());
        EXPECT_FALSE(cp932::canEncode(text));
    }
    EXPECT_TRUE(cp932::canEncode(u"返信 ①～ｱ"));
}

TEST(Cp932, LeftBytesCountsTheCodePageForm)
{
    struct Case {
        const char16_t* text;
        qsizetype maxBytes;
        const char16_t* expected;
    };
    const Case cases[] = {
        {u"ab日本", 3, u"ab"},         // a double-byte character is never split
        {u"ab日本", 4, u"ab日"},
        {u"ｱｲｳ日", 3, u"ｱｲｳ"},         // half-width katakana take one byte
        {u"a😀b", 4, u"a"},            // a surrogate pair is never split
        {u"a😀b", 6, u"a😀b"},
        {u"", 0, u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cp932::leftBytes(QStringView(c.text), c.maxBytes), QStringView(c.expected));
}
