// Enter in the fields, and when leaving a field does (and does not) happen.
#include "app/tests/WindowFixture.h"

#include <QAbstractItemView>
#include <QLabel>

namespace {

using FieldFocusTest = WindowTest;

// The tenth Enter leaves field 10 for the template view, which must stay empty: the key moves the
// focus and may not also arrive there as a line break.
TEST_F(FieldFocusTest, EnterMovesFromFieldToFieldIntoTheTemplateViewTypingNothing)
{
    typeInto(1, QStringLiteral("abc"));
    for (int index = 1; index <= 10; ++index) {
        ASSERT_EQ(QApplication::focusWidget(), field(index)) << "field " << index;
        press(Qt::Key_Return);
    }
    EXPECT_EQ(QApplication::focusWidget(), ui().RichEdit1);
    EXPECT_EQ(text(1), QStringLiteral("abc"));
    EXPECT_EQ(field(1)->count(), 0) << "Enter adds nothing to the drop-down list";
    EXPECT_TRUE(ui().RichEdit1->toPlainText().isEmpty());
}

TEST_F(FieldFocusTest, EnterInTheShippingFeeFillsInTheTotalAndLandsInField5)
{
    typeInto(3, QStringLiteral("1,500"));
    // Key_Enter is the keypad's key and Key_Return the main one; using both here covers both. The
    // 800 goes to whatever has the focus, so it also relies on the first Enter having reached
    // field 4.
    press(Qt::Key_Enter);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("800"));
    press(Qt::Key_Return);

    // Leaving field 4 puts 1,500 + 800 into field 5, and the focus still goes to field 5 although
    // it is already filled in.
    EXPECT_EQ(QApplication::focusWidget(), field(5));
    EXPECT_EQ(text(5), QStringLiteral("2,300"));
    EXPECT_EQ(text(4), QStringLiteral("800"));
}

// A saved string that begins like the typed text must not complete it.
TEST_F(FieldFocusTest, TypedTextIsTheValueWhateverTheSavedStrings)
{
    changeOptions([](larkpost::FieldOptions& options) { options.savedStrings[4] << QStringLiteral("1200"); });
    changeOptions([](larkpost::FieldOptions& options) { options.savedStrings[1] << QStringLiteral("abcdef"); });
    typeInto(3, QStringLiteral("1000"));
    press(Qt::Key_Return);
    type(QStringLiteral("120"));
    press(Qt::Key_Return);
    EXPECT_EQ(text(4), QStringLiteral("120"));
    // 1000 + 120. Had the saved "1200" completed the typed text, the total would be 2,200.
    EXPECT_EQ(text(5), QStringLiteral("1,120"));

    typeInto(1, QStringLiteral("a"));
    press(Qt::Key_Tab);
    EXPECT_EQ(text(1), QStringLiteral("a"));
    EXPECT_EQ(QApplication::focusWidget(), field(2));
}

TEST_F(FieldFocusTest, ClickOnAnotherControlLeavesTheField)
{
    // Leaving rounds to a whole number and then adds the commas; the half goes up, from 1500.5 to
    // 1,501.
    typeInto(3, QStringLiteral("1500.5"));
    QTest::mouseClick(ui().RichEdit1->viewport(), Qt::LeftButton);
    EXPECT_EQ(text(3), QStringLiteral("1,501"));
}

TEST_F(FieldFocusTest, DeactivatingTheWindowIsNoLeave)
{
    typeInto(3, QStringLiteral("1500"));
    // A second top-level window takes the activation. The field loses the keyboard, but its text
    // must stay raw until the user really moves on, as the Tab at the end does.
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_EQ(text(3), QStringLiteral("1500"));

    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ASSERT_EQ(QApplication::focusWidget(), field(3));
    press(Qt::Key_Tab);
    EXPECT_EQ(text(3), QStringLiteral("1,500"));
}

TEST_F(FieldFocusTest, OpeningTheFieldsOwnListIsNoLeave)
{
    // The list gets an entry so that there is something to drop down. The popup is a window of its
    // own, so the field loses focus to it without being left.
    changeOptions([](larkpost::FieldOptions& options) { options.savedStrings[3] << QStringLiteral("2000"); });
    typeInto(3, QStringLiteral("1500"));
    field(3)->showPopup();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(field(3)->view()->window()));
    EXPECT_EQ(text(3), QStringLiteral("1500"));
    field(3)->hidePopup();
    QCoreApplication::processEvents();
    EXPECT_EQ(text(3), QStringLiteral("1500"));
    EXPECT_EQ(QApplication::focusWidget(), field(3));
}

// One field, its comma flag, the text typed and the text expected once Tab has left the field.
struct LeaveCase {
    int index;
    int commaFlag;
    const char* typed;
    const char* afterLeaving;
};

class FreeFieldLeaveTest : public WindowTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(FreeFieldLeaveTest, ReformatsOnlyWithCommaFlagOne)
{
    const LeaveCase& c = GetParam();
    changeOptions([&c](larkpost::FieldOptions& options) { options.commaFlags[c.index] = c.commaFlag; });
    typeInto(c.index, QString::fromUtf8(c.typed));
    press(Qt::Key_Tab);
    EXPECT_EQ(text(c.index), QString::fromUtf8(c.afterLeaving));
}

// With flag 1, fields 6 and 10 are rounded and grouped, and -2.5 becomes -3, away from zero. Flags
// 0 and 2 leave the text alone, as does a text that is no number. Fields 1 and 5 ignore the flag.
INSTANTIATE_TEST_SUITE_P(Fields, FreeFieldLeaveTest,
                         ::testing::Values(LeaveCase{6, 1, "10000", "10,000"},
                                           LeaveCase{10, 1, "-2.5", "-3"},
                                           LeaveCase{7, 0, "10000", "10000"},
                                           LeaveCase{8, 2, "10000", "10000"},
                                           LeaveCase{9, 1, "abc", "abc"},
                                           LeaveCase{1, 1, "10000", "10000"},
                                           LeaveCase{5, 1, "10000", "10000"}),
                         [](const ::testing::TestParamInfo<LeaveCase>& param) {
                             // GoogleTest wants unique names made of letters, digits and
                             // underscores. The running index keeps them unique even if two cases
                             // share field and flag; the first is "Field6Flag1Case0".
                             return "Field" + std::to_string(param.param.index) + "Flag"
                                 + std::to_string(param.param.commaFlag) + "Case" + std::to_string(param.index);
                         });

TEST_F(FieldFocusTest, SavedStringsChangeWithoutTouchingTheFieldsText)
{
    // QComboBox selects the first item added to an empty list and would show it in the edit line,
    // so the window has to keep the field's text apart from its list.
    changeOptions([](larkpost::FieldOptions& options) { options.savedStrings[2] << QStringLiteral("時計"); });
    EXPECT_EQ(text(2), QString()) << "an empty field stays empty";
    field(2)->setEditText(QStringLiteral("typed"));
    changeOptions([](larkpost::FieldOptions& options) {
        options.savedStrings[2] = QStringList{QStringLiteral("a"), QStringLiteral("b")};
    });
    EXPECT_EQ(text(2), QStringLiteral("typed"));
    EXPECT_EQ(sheet().text(2), QStringLiteral("typed"));
    EXPECT_EQ(listedStrings(*field(2)), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

TEST_F(FieldFocusTest, ChangedTitlesSwitchTheAmountHandlingOff)
{
    // One trailing space is enough to make the title a different one, and field 3 then keeps its
    // text as typed.
    changeOptions([](larkpost::FieldOptions& options) { options.titles[3] = QStringLiteral("落札価格 "); });
    typeInto(3, QStringLiteral("1000.4"));
    press(Qt::Key_Tab);
    EXPECT_EQ(text(3), QStringLiteral("1000.4"));
    QTest::keyClicks(field(4), QStringLiteral("0.4"));
    press(Qt::Key_Tab);
    // The sum is taken before rounding: 1000.4 + 0.4 = 1000.8, shown as 1,001. Adding the rounded
    // 1,000 and 0 would give 1,000.
    EXPECT_EQ(text(5), QStringLiteral("1,001")) << "the total still reads field 3";
    EXPECT_EQ(text(4), QStringLiteral("0"));

    changeOptions([](larkpost::FieldOptions& options) { options.titles[5] = QStringLiteral("合計"); });
    field(4)->setFocus();
    field(4)->setEditText(QStringLiteral("5"));
    press(Qt::Key_Tab);
    // With field 5 renamed as well, no new total is written; 1000.4 + 5 would have shown 1,005.
    // The old total stays in place.
    EXPECT_EQ(text(5), QStringLiteral("1,001"));
    EXPECT_EQ(text(4), QStringLiteral("5"));
}

} // namespace
