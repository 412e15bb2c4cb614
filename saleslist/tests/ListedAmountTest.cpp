/*
 * Checks listedAmount() against two tables of price texts, one test per row: forms it turns into a
 * plain number, and other texts it hands back unchanged.
 */
#include "saleslist/ListedAmount.h"

#include <gtest/gtest.h>

using namespace larkpost::orders;

namespace {

struct ListedAmountCase {
    const char* listed;
    const char* field;
};

// GoogleTest finds this by argument-dependent lookup and names the case by its listed text;
// without it the struct would be printed as raw bytes.
void PrintTo(const ListedAmountCase& c, std::ostream* os) { *os << '"' << c.listed << '"'; }

class ReadsListedAmounts : public ::testing::TestWithParam<ListedAmountCase> {};

} // namespace

TEST_P(ReadsListedAmounts, AsTheFieldWouldHoldThemTyped)
{
    EXPECT_EQ(listedAmount(QString::fromUtf8(GetParam().listed)).toStdString(), GetParam().field);
}

// Yen marks, blanks and thousands commas go, while a minus sign and decimals stay. The minus may
// stand on either side of the yen mark: "-¥300" and "¥-300" both give "-300".
INSTANTIATE_TEST_SUITE_P(MarketplaceForms, ReadsListedAmounts, ::testing::Values(
    ListedAmountCase{"￥1,500", "1500"},
    ListedAmountCase{"¥1,500", "1500"},
    ListedAmountCase{"1,500円", "1500"},
    ListedAmountCase{" 1500 ", "1500"},
    ListedAmountCase{"¥500", "500"},
    ListedAmountCase{"￥ 1,234,567 円", "1234567"},
    ListedAmountCase{"\u3000" "980円", "980"},
    ListedAmountCase{"0", "0"},
    ListedAmountCase{"¥0", "0"},
    ListedAmountCase{"-¥300", "-300"},
    ListedAmountCase{"¥-300", "-300"},
    ListedAmountCase{"1,500.50", "1500.50"}));

// Text that is no listed amount stays exactly as it was.
INSTANTIATE_TEST_SUITE_P(OtherText, ReadsListedAmounts, ::testing::Values(
    ListedAmountCase{"", ""},
    ListedAmountCase{"送料無料", "送料無料"},
    ListedAmountCase{"着払い", "着払い"},
    ListedAmountCase{"1,50", "1,50"},
    ListedAmountCase{"15,00,000", "15,00,000"},
    ListedAmountCase{"$15", "$15"},
    ListedAmountCase{"1500円 (税込)", "1500円 (税込)"},
    ListedAmountCase{"--5", "--5"},
    ListedAmountCase{"-¥-5", "-¥-5"}));
