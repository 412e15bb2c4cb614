/*
 * Runs toQtNameFilter over a table of "|"-separated label and pattern pairs, one parameterized
 * test per row.
 */
#include "platform/FileDialogFilter.h"

#include <gtest/gtest.h>

namespace {

struct FilterCase {
    const char* input;
    const char* expected;
};

class FileDialogFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FileDialogFilterTest, ConvertsToQtForm)
{
    const FilterCase& c = GetParam();
    EXPECT_EQ(larkpost::toQtNameFilter(QString::fromUtf8(c.input)).toStdString(), std::string(c.expected));
}

// "*.*" becomes "*" and ";" becomes a blank. A pair is dropped when its pattern is missing, as
// after "dangling", or empty.
INSTANTIATE_TEST_SUITE_P(
    Filters, FileDialogFilterTest,
    ::testing::Values(
        FilterCase{"Textﾌｧｲﾙ|*.txt|全てのﾌｧｲﾙ|*.*", "Textﾌｧｲﾙ (*.txt);;全てのﾌｧｲﾙ (*)"},
        FilterCase{"Textﾌｧｲﾙ|*.txt", "Textﾌｧｲﾙ (*.txt)"},
        FilterCase{"Texts|*.txt;*.log", "Texts (*.txt *.log)"},
        FilterCase{"", ""},
        FilterCase{"Textﾌｧｲﾙ|*.txt|dangling", "Textﾌｧｲﾙ (*.txt)"},
        FilterCase{"Empty pattern||Text|*.txt", "Text (*.txt)"}));

} // namespace
