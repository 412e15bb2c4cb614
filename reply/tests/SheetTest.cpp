/*
 * Checks how a Sheet rewrites its fields when one is left or a whole order is filled in: amounts
 * are regrouped, and field 5 receives the sum of fields 3 and 4. `tidied` returns the texts that
 * `fill` would store, without touching the sheet, and the options decide which fields are
 * reformatted.
 */
#include "reply/Sheet.h"

#include <gtest/gtest.h>

using namespace larkpost;
using namespace Qt::Literals::StringLiterals;

namespace {

Sheet japaneseSheet(const FieldOptions& options = {})
{
    Sheet sheet(options);
    // Set explicitly, since the expected amounts are grouped with commas.
    sheet.setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    return sheet;
}

FieldTexts order(const QString& price, const QString& fee, const QString& free = {})
{
    FieldTexts texts;
    texts[1] = u"山田"_s;
    texts[3] = price;
    texts[4] = fee;
    texts[6] = free;
    return texts;
}

} // namespace

TEST(Sheet, LeavingAFieldWritesItselfAndSaysWhatChanged)
{
    Sheet sheet = japaneseSheet();
    sheet.setText(3, u"1500"_s);
    sheet.setText(4, u"800"_s);
    EXPECT_EQ(sheet.leave(3), (std::vector<FieldChange>{{3, u"1,500"_s}}));
    // Leaving field 3 doesn't report a total yet; leaving field 4 adds 1,500 and 800. The vectors
    // are compared in order, so field 5 must come before field 4, which is reported although its
    // text stays "800".
    EXPECT_EQ(sheet.leave(4), (std::vector<FieldChange>{{5, u"2,300"_s}, {4, u"800"_s}}));
    EXPECT_EQ(sheet.text(3), u"1,500"_s);
    EXPECT_EQ(sheet.text(5), u"2,300"_s);
    EXPECT_TRUE(sheet.leave(1).empty());
}

TEST(Sheet, FillingLeavesEveryFieldInTurnAndTidiedLeavesTheSheetAlone)
{
    Sheet sheet = japaneseSheet();
    sheet.setText(2, u"前の商品"_s);
    const FieldTexts typed = order(u"12000.4"_s, u"1000"_s, u"30000"_s);

    const FieldTexts tidied = sheet.tidied(typed);
    EXPECT_EQ(sheet.text(2), u"前の商品"_s);
    EXPECT_EQ(tidied[3], u"12,000"_s);
    EXPECT_EQ(tidied[5], u"13,000"_s);
    EXPECT_EQ(tidied[6], u"30,000"_s);

    sheet.fill(typed);
    EXPECT_EQ(sheet.texts(), tidied);
    // Filling replaces the whole order: `typed` has no field 2, so the old text goes.
    EXPECT_TRUE(sheet.text(2).isEmpty());
}

TEST(Sheet, OptionsDecideTheRules)
{
    FieldOptions options;
    options.titles[3] = u"価格"_s;     // no longer the price: field 3 stays as typed
    options.commaFlags[6] = 0;
    options.commaFlags[7] = 3;          // only a flag of exactly 1 reformats
    options.commaFlags[3] = 1;          // fields 1 to 5 keep no flag of their own
    options.savedStrings[2] = QStringList{u"壺"_s};
    const Sheet sheet = japaneseSheet(options);

    EXPECT_EQ(sheet.commaFlags()[3], 0);
    EXPECT_EQ(sheet.commaFlags()[7], 3);
    EXPECT_EQ(sheet.options().savedStrings[2], QStringList{u"壺"_s});
    FieldTexts typed = order(u"1500"_s, u"800"_s, u"10000"_s);
    typed[7] = u"10000"_s;
    const FieldTexts tidied = sheet.tidied(typed);
    EXPECT_EQ(tidied[3], u"1500"_s);
    EXPECT_EQ(tidied[5], u"2,300"_s) << "the total still follows fields 4 and 5";
    EXPECT_EQ(tidied[6], u"10000"_s);
    EXPECT_EQ(tidied[7], u"10000"_s);

    EXPECT_EQ(Sheet().commaFlags()[6], DefaultCommaFlag);
    EXPECT_EQ(Sheet().commaFlags()[5], 0);
}
