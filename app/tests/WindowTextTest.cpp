// The characters of the template on their way through the window: the reply
// on the result page, the saved file and larkpost-render agree.
#include "app/tests/WindowFixture.h"
#include "cli/RenderCommand.h"
#include "editor/ViewText.h"
#include "platform/TextFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>

#include <cstdio>

namespace {

struct CharacterCase {
    const char* name;
    char16_t character;
    // Expected of the saved file. U+2028 and U+2029 are true although the code page has neither,
    // as a line end is saved in their place.
    bool fitsCodePage932;
};

class WindowTextTest : public WindowTest, public ::testing::WithParamInterface<CharacterCase> {
protected:
    // What larkpost-render writes for the template file and the fields' texts.
    static QString renderedByCommand(const QString& templatePath, const larkpost::FieldTexts& values)
    {
        larkpost::cli::RenderRequest request;
        request.templatePath = templatePath;
        request.values = values;
        // runRender writes to C streams, so temporary files catch its output; they are gone once
        // closed.
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        EXPECT_EQ(larkpost::cli::runRender(request, QLocale(), out, err), 0);
        QFile output;
        // QFile does not own a stream opened this way: close() leaves it open, hence the fclose()
        // calls. The writing left the position at the end, so reading starts with a seek to 0.
        output.open(out, QIODevice::ReadOnly);
        output.seek(0);
        const QString text = QString::fromUtf8(output.readAll());
        output.close();
        std::fclose(out);
        std::fclose(err);
        return text;
    }
};

TEST_P(WindowTextTest, TheReplyIsWhatLarkpostRenderWritesForTheSavedTemplate)
{
    const QChar c(GetParam().character);
    typeInto(1, QStringLiteral("名前"));
    typeInto(3, QStringLiteral("1000"));
    QTest::mouseClick(ui().RichEdit1->viewport(), Qt::LeftButton);
    // Characters outside ASCII go in as an input method's commit, the tab as a key; the second
    // placeholder is typed by hand, not by its button.
    type(QStringLiteral("a") + c + QStringLiteral("b "));
    QTest::mouseClick(ui().insertButtons[1], Qt::LeftButton);
    type(QString(c) + QStringLiteral("[$cw03$+1]") + c);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.txt"));
    platform.scriptSaveFileName(path);
    QTest::mouseClick(ui().SaveBtn, Qt::LeftButton);
    clickTab(1);
    const QString shown = reply();

    // 1000 + 1 comes out grouped, as 1,001.
    QString expected = QStringLiteral("a") + c + QStringLiteral("b 名前") + c + QStringLiteral("1,001") + c;
    for (QChar& kept : expected)
        if (kept == QChar::LineSeparator || kept == QChar::ParagraphSeparator)
            kept = u'\n';
    // With U+2028 the text already ends in a line break and gets no second one; with a tab one is
    // added.
    if (!expected.endsWith(u'\n'))
        expected += u'\n';   // the reply's last line is ended like every other
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(shown, renderedByCommand(path, shownTexts()));

    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    // The encoding is told from the bytes alone, so this shows which one the save chose.
    EXPECT_EQ(larkpost::decodeFileBytes(bytes).encoding == larkpost::TextEncoding::Cp932,
              GetParam().fitsCodePage932);
    EXPECT_FALSE(bytes.contains("\xE2\x80\xA8")) << "no line separator in the file";
}

TEST_P(WindowTextTest, TheReplyOfAnOpenedFileIsWhatLarkpostRenderWrites)
{
    const QChar c(GetParam().character);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.txt"));
    {
        // The block closes the file, so its bytes are written out before the window opens it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // UTF-8 behind a byte order mark holds all six characters, also the two not expected to
        // fit code page 932.
        file.write("\xEF\xBB\xBF" + (QStringLiteral("a") + c + QStringLiteral("$cw01$") + c + QStringLiteral("[$cw03$*2]") + c).toUtf8());
    }
    typeInto(1, QStringLiteral("名前"));
    typeInto(3, QStringLiteral("1000"));
    platform.scriptOpenFileName(path);
    QTest::mouseClick(ui().OpenBtn, Qt::LeftButton);
    clickTab(1);
    EXPECT_EQ(reply(), renderedByCommand(path, shownTexts()));
    // Two replies that failed alike would still be equal; 1000 * 2 shows that the expression was
    // worked out.
    EXPECT_TRUE(reply().contains(QStringLiteral("2,000")));
}

INSTANTIATE_TEST_SUITE_P(Characters, WindowTextTest,
                         ::testing::Values(CharacterCase{"NoBreakSpace", u'\u00A0', false},
                                           CharacterCase{"LineSeparator", u'\u2028', true},
                                           CharacterCase{"ParagraphSeparator", u'\u2029', true},
                                           CharacterCase{"ZeroWidthNoBreakSpace", u'\uFEFF', false},
                                           CharacterCase{"IdeographicSpace", u'\u3000', true},
                                           CharacterCase{"Tab", u'\t', true}),
                         [](const ::testing::TestParamInfo<CharacterCase>& param) {
                             // Becomes the end of the test's name, where GoogleTest takes only
                             // letters, digits and underscores, each name once.
                             return std::string(param.param.name);
                         });

} // namespace
