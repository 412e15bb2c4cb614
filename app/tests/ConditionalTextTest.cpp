// Conditional text in the window: a typed template gives on the result page
// the reply the rules table gives larkpost-render, and the pop-up menu's
// "条件..." writes a block for the user.
#include "app/tests/ModalDialog.h"
#include "app/tests/WindowFixture.h"
#include "tests/support/ConditionalBlockCases.h"

#include "editor/Colours.h"
#include "editor/Highlighting.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

class ConditionalTextTest : public WindowTest {
protected:
    void setFields()
    {
        for (const auto& [index, text] : conditional_cases::fieldValues())
            field(index)->setEditText(text);
    }

    // The template typed into the empty view, line breaks and tabs as keys.
    void typeTemplate(const QString& templateText)
    {
        ui().RichEdit1->clear();
        QTest::mouseClick(ui().RichEdit1->viewport(), Qt::LeftButton);
        for (const QChar c : templateText) {
            if (c == u'\n')
                press(Qt::Key_Return);
            else if (c == u'\t')
                press(Qt::Key_Tab);
            else
                type(c);
        }
    }

    QString templateText() const { return larkpost::plainText(*ui().RichEdit1->document()); }

    // Fills the dialog and presses OK.
    static void fill(QDialog& dialog, int field, int comparison, const QString& value, const QString& whenHolds,
                     const QString& otherwise)
    {
        dialog.findChild<QComboBox*>(QStringLiteral("ConditionField"))->setCurrentIndex(field - 1);
        dialog.findChild<QComboBox*>(QStringLiteral("ConditionComparison"))->setCurrentIndex(comparison);
        dialog.findChild<QLineEdit*>(QStringLiteral("ConditionValue"))->setText(value);
        dialog.findChild<QPlainTextEdit*>(QStringLiteral("ConditionWhenHolds"))->setPlainText(whenHolds);
        dialog.findChild<QPlainTextEdit*>(QStringLiteral("ConditionOtherwise"))->setPlainText(otherwise);
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    }
};

TEST_F(ConditionalTextTest, TypedTemplateGivesTheRulesTablesReply)
{
    setFields();
    for (const conditional_cases::Case& c : conditional_cases::cases()) {
        QString typed = QString::fromUtf8(c.templateText);
        typed.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        clickTab(0);
        typeTemplate(typed);
        ASSERT_EQ(templateText(), typed) << c.name;
        clickTab(1);
        EXPECT_EQ(reply(), QString::fromUtf8(c.replyWithLineFeeds ? c.replyWithLineFeeds : c.reply)) << c.name;
    }
}

TEST_F(ConditionalTextTest, ConditionItemComesAfterTheDatesAndWritesABlock)
{
    const QList<QAction*> items = ui().PopupMenu1->actions();
    ASSERT_GE(items.size(), 2);
    EXPECT_EQ(items.back(), ui().Condition1);
    EXPECT_EQ(items[items.size() - 2], ui().DateMenu1->menuAction());
    EXPECT_EQ(ui().Condition1->text(), QStringLiteral("条件..."));

    // At the start of a line: the tokens on lines of their own.
    QTest::mouseClick(ui().RichEdit1->viewport(), Qt::LeftButton);
    whenModalOpens([](QDialog& dialog) {
        fill(dialog, 4, 2, QStringLiteral("0"), QStringLiteral("送料無料"), QStringLiteral("送料 $cw04$ 円"));
    });
    ui().Condition1->trigger();
    EXPECT_EQ(templateText(), QStringLiteral("$if cw04=0$\n送料無料\n$else$\n送料 $cw04$ 円\n$endif$\n"));
    EXPECT_EQ(ui().RichEdit1->textCursor().position(), templateText().size());
    // The tokens pair, so they show in their colour.
    QTextCursor token(ui().RichEdit1->document());
    token.setPosition(1);
    const QPalette palette = ui().RichEdit1->palette();
    EXPECT_EQ(token.charFormat().foreground().color(), larkpost::toQColor(larkpost::BlockTokenColour, palette));

    // Within a line: the block within it, no "$else$" without a text for it.
    QApplication::setActiveWindow(window.get());   // as when the dialog has closed
    ASSERT_EQ(QApplication::focusWidget(), ui().RichEdit1);
    type(QStringLiteral("追跡: "));
    whenModalOpens([](QDialog& dialog) { fill(dialog, 9, 0, QString(), QStringLiteral("$cw09$"), QString()); });
    ui().Condition1->trigger();
    EXPECT_TRUE(templateText().endsWith(QStringLiteral("追跡: $if cw09$$cw09$$endif$")));

    field(4)->setEditText(QStringLiteral("0"));
    field(9)->setEditText(QStringLiteral("TN-1"));
    clickTab(1);
    EXPECT_EQ(reply(), QStringLiteral("送料無料\n追跡: TN-1\n"));
}

TEST_F(ConditionalTextTest, ConditionDialogRefusesAValueATokenCannotHoldAndCancelWritesNothing)
{
    QTest::mouseClick(ui().RichEdit1->viewport(), Qt::LeftButton);
    whenModalOpens([](QDialog& dialog) {
        dialog.findChild<QComboBox*>(QStringLiteral("ConditionComparison"))->setCurrentIndex(2);
        dialog.findChild<QLineEdit*>(QStringLiteral("ConditionValue"))->setText(QStringLiteral("1$"));
        QPushButton* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        EXPECT_FALSE(ok->isEnabled());
        dialog.findChild<QLineEdit*>(QStringLiteral("ConditionValue"))->setText(QStringLiteral("1"));
        EXPECT_TRUE(ok->isEnabled());
        dialog.reject();
    });
    ui().Condition1->trigger();
    EXPECT_EQ(templateText(), QString());
}

} // namespace
