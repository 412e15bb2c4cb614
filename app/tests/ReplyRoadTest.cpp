// The road of one reply: fields typed, the result page selected by the user,
// the reply built from the template with the amounts as reformatted.
#include "app/RenderingGuard.h"
#include "app/tests/WindowFixture.h"

#include <stdexcept>

namespace {

// Follows one reply from typed fields to the finished text, using a template that needs both
// amounts and their sum in two ways. The fixture leaves the shipping fee typed but not yet left,
// and the tests then select the result page by mouse or keyboard. Leaving the field must reformat
// the amount and update the total before the page renders. Other tests check when a reply is
// rebuilt and that a failed rendering leaves the window usable.
const QString Template = QStringLiteral("$cw01$様\n"
                                        "$cw02$ 落札価格$cw03$円 送料$cw04$円 合計$cw05$円\n"
                                        "確認 [$cw03$+$cw04$]円");

class ReplyRoadTest : public WindowTest {
protected:
    void fillSheet()
    {
        ui().RichEdit1->setPlainText(Template);
        typeInto(1, QStringLiteral("山田"));
        typeInto(2, QStringLiteral("古い時計"));
        typeInto(3, QStringLiteral("12000"));
        press(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), field(4));
        // No Tab follows: the focus stays in field 4 with a raw 1200, so the total is right only
        // if the field is left before the reply is built.
        type(QStringLiteral("1200"));
    }

    // 12000 + 1200 = 13,200 appears from the total field and from the bracket. The reply ends with
    // a line break the template does not have.
    const QString expectedReply = QStringLiteral("山田様\n"
                                                 "古い時計 落札価格12,000円 送料1,200円 合計13,200円\n"
                                                 "確認 13,200円\n");
};

TEST_F(ReplyRoadTest, ClickOnResultTabLeavesTheShippingFeeFirstThenRenders)
{
    fillSheet();
    clickTab(1);

    EXPECT_EQ(text(5), QStringLiteral("13,200"));
    EXPECT_EQ(text(4), QStringLiteral("1,200"));
    EXPECT_EQ(reply(), expectedReply);
    EXPECT_EQ(QApplication::focusWidget(), ui().RichEdit2);
    EXPECT_EQ(ui().RichEdit2->textCursor().position(), 0);
    EXPECT_FALSE(ui().RichEdit2->textCursor().hasSelection());
    // The wait cursor and the stopped drawing belong to the rendering only and must be gone once
    // the page shows.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(window->updatesEnabled());
}

TEST_F(ReplyRoadTest, KeyboardSelectionOfTheResultPageRendersAfterLeaving)
{
    fillSheet();
    press(Qt::Key_Tab, Qt::ControlModifier);

    ASSERT_EQ(ui().PageControl1->currentIndex(), 1);
    EXPECT_EQ(reply(), expectedReply);
}

TEST_F(ReplyRoadTest, EachSelectionRebuildsTheReplyFromTheCurrentFields)
{
    ui().RichEdit1->setPlainText(QStringLiteral("$cw01$様"));
    typeInto(1, QStringLiteral("山田"));
    clickTab(1);
    EXPECT_EQ(reply(), QStringLiteral("山田様\n"));

    clickTab(0);
    EXPECT_EQ(reply(), QStringLiteral("山田様\n")) << "selecting the edit page renders nothing";
    // Changed while the edit page is on show, so the result page keeps the old name until it is
    // selected again.
    field(1)->setEditText(QStringLiteral("鈴木"));
    clickTab(1);
    EXPECT_EQ(reply(), QStringLiteral("鈴木様\n"));
}

TEST_F(ReplyRoadTest, ProgramSelectionOfAPageDoesNotRender)
{
    ui().RichEdit1->setPlainText(QStringLiteral("text"));
    // The page changes but the reply stays empty: rendering hangs on the user's selection, not on
    // the change of page.
    MainWindowTestAccess::selectPageQuietly(*window, ui().TabSheet2);
    EXPECT_EQ(ui().PageControl1->currentIndex(), 1);
    EXPECT_EQ(reply(), QString());
}

TEST(RenderingGuardTest, RestoresCursorAndDrawingWhenRenderingFails)
{
    QWidget window;
    try {
        // The guard lives inside the try block, so unwinding destroys it before the handler runs
        // and the checks below see what its destructor restored.
        const RenderingGuard guard(window);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        EXPECT_FALSE(window.updatesEnabled());
        throw std::runtime_error("view failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(window.updatesEnabled());
}

} // namespace
