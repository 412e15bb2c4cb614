// larkpost-screenshot OUTPUT_FOLDER: draws the main window with a filled-in
// reply sheet and template, once on the edit page and once on the result page,
// into edit-page.png and result-page.png (the pictures in the README). Run it
// under a display (for example xvfb-run) so that the fonts are the real ones.
#include "LarkpostApplication.h"
#include "LarkpostState.h"
#include "Larkpostmain.h"
#include "QtPlatform.h"
#include "Resources.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <cstdio>

namespace {

const char16_t* const Fields[] = {u"山田 太郎", u"青い染付の壺（中古）", u"15,800", u"1,200", u"17,000"};

const char16_t* const Template =
    u"$cw01$ 様\n"
    u"\n"
    u"この度は「$cw02$」をご落札いただき、ありがとうございます。\n"
    u"\n"
    u"　落札価格　$cw03$ 円\n"
    u"　発送料金　$cw04$ 円\n"
    u"　合計　　　[$cw03$+$cw04$] 円（うち消費税 [$cw05$*10/110] 円）\n"
    u"\n"
    u"お手数ですが、合計 $cw05$ 円を下記の口座へお振り込みください。\n";

bool save(QWidget& window, const QString& path)
{
    if (window.grab().save(path))
        return true;
    std::fprintf(stderr, "larkpost-screenshot: cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: larkpost-screenshot OUTPUT_FOLDER\n");
        return 2;
    }
    const QDir output(QString::fromLocal8Bit(argv[1]));
    prepareApplication(application);
    larkpost::initResources();
    QApplication::setWindowIcon(larkpost::programIcon());

    larkpost::QtPlatform platform;
    LarkpostState state;
    TLarkpostFrm window(platform, state);   // no settings file: the defaults
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;

    const LarkpostControls& ui = window.controls();
    for (int index = 1; index <= 5; ++index)
        ui.field(index)->setEditText(QString::fromUtf16(Fields[index - 1]));
    ui.RichEdit1->setPlainText(QString::fromUtf16(Template));
    window.HighlightTemplate();
    QTest::qWait(100);
    if (!save(window, output.filePath(QStringLiteral("edit-page.png"))))
        return 1;

    QTest::mouseClick(ui.PageControl1->tabBar(), Qt::LeftButton, Qt::NoModifier,
                      ui.PageControl1->tabBar()->tabRect(1).center());
    QTest::qWait(100);
    return save(window, output.filePath(QStringLiteral("result-page.png"))) ? 0 : 1;
}
