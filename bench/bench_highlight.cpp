// The highlighting pass over a large template: about 1 MB of text with 50,000
// placeholders, Japanese text between them, in a view of ordinary size.
#include "bench/Benchmarks.h"

#include "editor/EditCommands.h"
#include "editor/Highlighting.h"

#include <QApplication>
#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <memory>
#include <algorithm>
#include <cstdio>
#include <vector>

QString largeTemplate(int placeholders, qsizetype targetSize)
{
    const QString filler = QStringLiteral("お世話になります。落札ありがとうございました。 total [");
    QString text;
    text.reserve(targetSize + 256);
    int count = 0;
    while (count < placeholders || text.size() < targetSize) {
        if (count < placeholders) {
            text += larkpost::placeholder(count % larkpost::FieldCount + 1);
            ++count;
        }
        const qsizetype room = targetSize - text.size();
        const qsizetype share = count < placeholders ? room / (placeholders - count + 1) : room;
        text += filler.left(qBound<qsizetype>(1, share, filler.size()));
        if (count % 4 == 0)
            text += QLatin1Char('\n');
    }
    return text;
}

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

// Until the user sees it: the events the change left handled, the whole text
// laid out, and the visible part painted.
void settle(QTextEdit& view)
{
    QApplication::processEvents();
    view.document()->documentLayout()->blockBoundingRect(view.document()->lastBlock());
    view.viewport()->repaint();
}

QTextEdit* makeView()
{
    auto* view = new QTextEdit;
    view->setAcceptRichText(false);
    view->resize(640, 480);
    view->show();
    return view;
}

namespace {

// Ctrl+V of a short text into the middle of a long template: a plain QTextEdit
// holding the same text against the template view, which recolours after a
// paste. Milliseconds until laid out and painted, the median of the rounds,
// the two taking turns.
void comparePaste(qsizetype size)
{
    const QString text = largeTemplate(static_cast<int>(size / 20), size);
    const larkpost::TemplateColours colours = larkpost::TemplateColours::defaults();
    QGuiApplication::clipboard()->setText(QStringLiteral("落札ありがとうございます $cw01$ 様"));
    std::unique_ptr<QTextEdit> plain(makeView());
    std::unique_ptr<QTextEdit> larkpostView(makeView());
    plain->setPlainText(text);
    larkpostView->setPlainText(text);
    larkpost::HighlightTemplate(*larkpostView, colours);
    settle(*plain);
    settle(*larkpostView);

    const auto pasteInto = [&](QTextEdit& view, bool recolour) {
        QTextCursor cursor(view.document());
        cursor.setPosition(static_cast<int>(size / 2));
        view.setTextCursor(cursor);
        QElapsedTimer timer;
        timer.start();
        if (recolour)
            larkpost::pasteClipboard(&view, [&] { larkpost::HighlightTemplate(view, colours); });   // as the window does
        else
            view.paste();
        settle(view);
        return static_cast<double>(timer.nsecsElapsed()) / 1e6;
    };
    std::vector<double> plainMs;
    std::vector<double> larkpostMs;
    for (int round = 0; round < 15; ++round) {
        plainMs.push_back(pasteInto(*plain, false));
        larkpostMs.push_back(pasteInto(*larkpostView, true));
    }
    const double ours = median(larkpostMs);
    const double anchor = median(plainMs);
    std::printf("paste into %.1fM characters: larkpost %.1f ms, plain QTextEdit %.1f ms, ratio %.2f (target <= 1.5)\n",
                static_cast<double>(size) / 1e6, ours, anchor, ours / anchor);
}

} // namespace

void runPasteBench()
{
    for (const qsizetype size : {100'000, 1'000'000, 5'000'000})
        comparePaste(size);
}

void runHighlightBench()
{
    constexpr int placeholders = 50'000;
    const QString text = largeTemplate(placeholders, 1'000'000);
    const larkpost::TemplateColours colours = larkpost::TemplateColours::defaults();

    QTextEdit view;
    view.setAcceptRichText(false);
    view.setLineWrapMode(QTextEdit::NoWrap);
    view.resize(640, 480);
    view.show();
    QApplication::processEvents();
    QTextDocument& document = *view.document();

    const auto report = [&](const char* what, qint64 ms) {
        std::printf("highlight %.1f MB %d placeholders, %s: %lld ms\n",
                    static_cast<double>(text.size()) / 1e6, placeholders, what, static_cast<long long>(ms));
    };
    QElapsedTimer timer;
    timer.start();
    view.setPlainText(text);
    larkpost::HighlightTemplate(view, colours);
    report("Open (load, then the pass)", timer.elapsed());

    QApplication::processEvents();
    timer.restart();
    larkpost::HighlightTemplate(view, colours);
    report("refresh, nothing to recolour", timer.elapsed());

    // The worst case: every character to recolour in a text that is laid out
    // completely, with the middle of the text on screen.
    QTextCursor all(&document);
    all.select(QTextCursor::Document);
    QTextCharFormat plain;
    plain.setForeground(Qt::black);
    all.mergeCharFormat(plain);
    document.documentLayout()->blockBoundingRect(document.lastBlock());
    const QTextBlock middle = document.findBlockByNumber(document.blockCount() / 2);
    view.setTextCursor(QTextCursor(middle));
    QApplication::processEvents();
    const int top = view.verticalScrollBar()->value();
    timer.restart();
    larkpost::HighlightTemplate(view, colours);
    report("refresh, everything to recolour", timer.elapsed());
    std::printf("  top of the view kept: %s, caret kept: %s\n",
                view.verticalScrollBar()->value() == top ? "yes" : "NO",
                view.textCursor().position() == middle.position() ? "yes" : "NO");
    std::fflush(stdout);
}
