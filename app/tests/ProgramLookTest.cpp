// The look and language every window of the program shares once the
// application is prepared as at start.
#include "app/LarkpostApplication.h"
#include "app/tests/WindowFixture.h"

#include <QAction>
#include <QFileDialog>
#include <QFontInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

namespace {

class ProgramLookTest : public WindowTest {
protected:
    void SetUp() override
    {
        savedFont = QApplication::font();
        prepareApplication(*qApp);
        WindowTest::SetUp();
    }

    void TearDown() override
    {
        // The other tests run with Qt's own font and texts.
        if (auto* translator = qApp->findChild<QTranslator*>(QStringLiteral("qtbase_ja"))) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
        QApplication::setFont(savedFont);
    }

    static void expectProgramFont(const QWidget& widget, const char* what)
    {
        const QFontInfo font(widget.font());
        EXPECT_EQ(font.family(), QStringLiteral("IPAPGothic")) << what;
        EXPECT_EQ(font.pixelSize(), 12) << what;
    }

    QFont savedFont;
};

TEST_F(ProgramLookTest, MenusMessageBoxesAndDialogsUseTheProgramsFont)
{
    expectProgramFont(*ui().PopupMenu1, "the template's pop-up menu");
    QMessageBox box(QMessageBox::Question, QStringLiteral("Larkpost"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, window.get());
    expectProgramFont(box, "a message box");
    QFileDialog dialog(window.get());
    expectProgramFont(dialog, "a file dialog");
}

TEST_F(ProgramLookTest, QtsOwnTextsAreJapanese)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Larkpost"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, window.get());
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("はい(&Y)"));
    EXPECT_EQ(box.button(QMessageBox::No)->text(), QStringLiteral("いいえ(&N)"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("キャンセル"));

    // The right-click menu of a field.
    std::unique_ptr<QMenu> menu(field(1)->lineEdit()->createStandardContextMenu());
    const QString firstItem = menu->actions().constFirst()->text();
    EXPECT_TRUE(firstItem.startsWith(QStringLiteral("元に戻す"))) << firstItem.toStdString();
}

// The desktop adds an application display name to the caption of every
// window; the program sets none, so its captions stand as they are.
TEST_F(ProgramLookTest, NoDisplayNameIsAddedToTheCaptions)
{
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Larkpost"));
    QCoreApplication::setApplicationName(QStringLiteral("probe"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("probe"))
        << "the display name follows the name only while none is set";
    QCoreApplication::setApplicationName(QStringLiteral("Larkpost"));
}

} // namespace
