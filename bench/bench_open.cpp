// Opening a large template and showing its reply, each against a plain
// QTextEdit given the same text, at 1 M, 5 M and 25 M characters: the CPU time
// until laid out and painted (steadier than the wall clock on a shared
// machine), and peak memory. Every measurement runs in a process
// of its own (this program again, "open-case ..."), so that its peak memory
// is its own and a previous one leaves no cache behind.
#include "bench/Benchmarks.h"
#include "bench/Measures.h"

#include "MathsParser/TMathsParser.h"
#include "editor/Highlighting.h"
#include "editor/ViewText.h"
#include "reply/ReplyRenderer.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTextEdit>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

struct Measured {
    double ms = 0;
    double peakMb = 0;
};

// The process's peak resident memory so far.

Measured runCase(const char* what, const char* side, qsizetype size)
{
    std::vector<double> rounds;
    Measured result;
    const int count = 3;
    for (int round = 0; round < count; ++round) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("open-case"), QString::fromLatin1(what), QString::fromLatin1(side),
                     QString::number(size)});
        child.waitForFinished(-1);
        const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
        if (child.exitCode() != 0 || figures.size() != 2) {
            std::fprintf(stderr, "open-case %s %s failed\n", what, side);
            std::exit(1);
        }
        rounds.push_back(figures[0].toDouble());
        result.peakMb = std::max(result.peakMb, figures[1].toDouble());
    }
    std::sort(rounds.begin(), rounds.end());
    result.ms = rounds[rounds.size() / 2];
    return result;
}

} // namespace

int runOpenCase(const char* what, const char* side, const char* sizeText)
{
    const qsizetype size = std::atoll(sizeText);
    const bool larkpostSide = std::strcmp(side, "larkpost") == 0;
    const QString text = largeTemplate(static_cast<int>(size / 20), size);
    const larkpost::TemplateColours colours = larkpost::TemplateColours::defaults();
    std::unique_ptr<QTextEdit> view(makeView());
    // Both views type in the default text colour, as the window's template
    // view does before a template is opened.
    larkpost::applyTypingColour(*view, colours.defaultText);
    QApplication::processEvents();
    double start = 0;

    const auto open = [&] {
        if (!larkpostSide) {
            view->setPlainText(text);
            return;
        }
        // As Open does once the file is read: painting of the view waits, and
        // the progress keeps the program's events going.
        const larkpost::UpdateBracket bracket(*view);
        larkpost::LongTaskProgress progress(nullptr, QStringLiteral("テンプレートを開いています..."));
        larkpost::ShowTemplate(*view, text, colours, progress.stepFunction());
    };
    if (std::strcmp(what, "open") == 0) {
        start = cpuMilliseconds();
        open();
        settle(*view);
    } else {
        open();
        settle(*view);
        std::unique_ptr<QTextEdit> result(makeView());
        TMathsParser parser(larkpost::evaluatorDecimalSeparator(QLocale()));
        larkpost::configureReplyEvaluator(parser);
        // The plain side is given the text the reply page shows.
        const QString reply =
            larkpostSide ? QString()
                         : larkpost::renderReply(larkpost::plainText(*view->document()), sampleFields(), parser,
                                                 QLocale()).reply;
        QApplication::processEvents();
        start = cpuMilliseconds();
        if (larkpostSide) {
            const larkpost::RenderResult rendered =
                larkpost::renderReply(larkpost::plainText(*view->document()), sampleFields(), parser, QLocale());
            result->setPlainText(rendered.reply);
        } else {
            result->setPlainText(reply);
        }
        settle(*result);
    }
    std::printf("%.1f %.1f\n", cpuMilliseconds() - start, peakMegabytes());
    return 0;
}

void runOpenBench()
{
    for (const char* what : {"open", "reply"}) {
        double previous = 0;
        for (const qsizetype size : {1'000'000, 5'000'000, 25'000'000}) {
            const Measured ours = runCase(what, "larkpost", size);
            const Measured plain = runCase(what, "plain", size);
            std::printf("%s %2dM characters, laid out and painted (CPU): larkpost %.0f ms, plain QTextEdit %.0f ms, "
                        "ratio %.2f (target <= 1.5); peak memory %.0f MB, %.0f MB, ratio %.2f (target <= 1.5)",
                        what, static_cast<int>(size / 1'000'000), ours.ms, plain.ms, ours.ms / plain.ms, ours.peakMb,
                        plain.peakMb, ours.peakMb / plain.peakMb);
            if (previous > 0)
                std::printf("; growth %.2fx (target <= 5.5)", ours.ms / previous);
            std::printf("\n");
            std::fflush(stdout);
            previous = ours.ms;
        }
    }
}
