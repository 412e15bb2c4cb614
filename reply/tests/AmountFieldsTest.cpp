/*
 * Checks what leaving a field writes, as the ordered list of changes that changesOnLeave()
 * returns. Each test fills a RuleInputs with texts, titles and comma flags, leaves a field and
 * compares the list. The changes are not written back into the inputs, so a second leave() starts
 * from the texts the test has set. Amounts are read and written in the Japanese locale, whatever
 * the default locale is.
 */
#include "reply/AmountFields.h"

#include <gtest/gtest.h>

using namespace larkpost;
using namespace Qt::Literals::StringLiterals;

namespace {

const QLocale kJapanese(QLocale::Japanese, QLocale::Japan);

// The flags start at 1 for all ten fields, unlike in a Sheet, which clears those of fields 1 to 5.
struct RuleInputs {
    FieldTexts texts;
    FieldTitles titles = defaultTitles();
    CommaFlags flags = defaultCommaFlags();

    std::vector<FieldChange> leave(int index) const
    {
        return changesOnLeave(index, texts, titles, flags, kJapanese);
    }
};

} // namespace

// The price is rounded to a whole number, so 1500.5 gives 1,501, and -0.4 becomes 0 without a
// sign. An amount already in its final form is still reported as a change, while text that is no
// amount is left alone.
TEST(AmountFields, LeavingThePriceReformatsIt)
{
    const struct {
        const char* typed;
        const char* written;   // nullptr: nothing written
    } cases[] = {
        {"1500", "1,500"}, {"1,500", "1,500"}, {"1500.5", "1,501"}, {"1500.4", "1,500"},
        {"-1500", "-1,500"}, {"-0.4", "0"}, {"", nullptr}, {"千円", nullptr}, {"abc", nullptr},
    };
    for (const auto& c : cases) {
        RuleInputs sheet;
        sheet.texts[3] = QString::fromUtf8(c.typed);
        const std::vector<FieldChange> expected =
            c.written ? std::vector<FieldChange>{{3, QString::fromUtf8(c.written)}} : std::vector<FieldChange>{};
        EXPECT_EQ(sheet.leave(3), expected) << c.typed;
    }
}

TEST(AmountFields, ThePriceTitleSwitchesReformattingExactly)
{
    RuleInputs sheet;
    sheet.texts[3] = u"1500"_s;
    // The trailing space is enough to make this a different title.
    sheet.titles[3] = QStringLiteral("落札価格 ");
    EXPECT_TRUE(sheet.leave(3).empty());
    sheet.titles[3] = QStringLiteral("落札価格");
    EXPECT_EQ(sheet.leave(3), (std::vector<FieldChange>{{3, u"1,500"_s}}));
}

TEST(AmountFields, LeavingTheShippingFeeWritesTotalThenFee)
{
    RuleInputs sheet;
    sheet.texts[3] = u"1,500"_s;
    sheet.texts[4] = u"800"_s;
    EXPECT_EQ(sheet.leave(4), (std::vector<FieldChange>{{5, u"2,300"_s}, {4, u"800"_s}}));

    // The sum uses the decimals before any rounding for display.
    sheet.titles[3] = u"値段"_s;
    // 1000.4 + 0.4 = 1000.8 is written as 1,001; rounding each amount first would give 1,000. The
    // changed title keeps the price from being reformatted, but not from being added.
    sheet.texts[3] = u"1000.4"_s;
    sheet.texts[4] = u"0.4"_s;
    EXPECT_TRUE(sheet.leave(3).empty());
    EXPECT_EQ(sheet.leave(4), (std::vector<FieldChange>{{5, u"1,001"_s}, {4, u"0"_s}}));
}

// When no total can be written, the fee is not reformatted either.
TEST(AmountFields, TheTotalIsAllOrNothing)
{
    const struct {
        const char* price;
        const char* fee;
        const char* feeTitle;
        const char* totalTitle;
    } cases[] = {
        {"", "8000", "発送料金", "合計価格"},                            // no price
        {"1500", "送料無料", "発送料金", "合計価格"},                    // fee not an amount
        {"922337203685477", "1", "発送料金", "合計価格"},                // sum out of range
        {"1500", "800", "送料", "合計価格"},                             // fee title changed
        {"1500", "800", "発送料金", "合計価格 "},                        // total title changed
    };
    for (const auto& c : cases) {
        RuleInputs sheet;
        sheet.texts[3] = QString::fromUtf8(c.price);
        sheet.texts[4] = QString::fromUtf8(c.fee);
        sheet.titles[4] = QString::fromUtf8(c.feeTitle);
        sheet.titles[5] = QString::fromUtf8(c.totalTitle);
        EXPECT_TRUE(sheet.leave(4).empty()) << c.price << " + " << c.fee;
    }
}

// Of the flag values tried, only 1 switches the reformatting on; 2 and -1 act like 0.
TEST(AmountFields, FreeFieldsFollowTheirCommaFlag)
{
    const struct {
        int flag;
        const char* typed;
        const char* written;
    } cases[] = {
        {1, "10000", "10,000"}, {0, "10000", nullptr}, {2, "10000", nullptr},
        {-1, "10000", nullptr}, {1, "色違い", nullptr},
    };
    for (int index = 6; index <= 10; ++index) {
        for (const auto& c : cases) {
            RuleInputs sheet;
            sheet.texts[index] = QString::fromUtf8(c.typed);
            sheet.flags[index] = c.flag;
            const std::vector<FieldChange> expected = c.written
                ? std::vector<FieldChange>{{index, QString::fromUtf8(c.written)}}
                : std::vector<FieldChange>{};
            EXPECT_EQ(sheet.leave(index), expected) << index << " flag " << c.flag;
        }
    }
}

// Every text is an amount and every flag is 1, so it is the field index alone that keeps 1, 2 and
// 5 from being written.
TEST(AmountFields, FieldsWithoutLeaveHandlingWriteNothing)
{
    RuleInputs sheet;
    sheet.texts.fill(u"1500"_s);
    for (int index : {1, 2, 5})
        EXPECT_TRUE(sheet.leave(index).empty()) << index;
}
