// The highlighting pass over a large template: about 1 MB of text with 50,000
// placeholders, Japanese text between them, in a view of ordinary size.
#include "Benchmarks.h"

#include "Highlighting.h"

#include <QApplication>
#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <cstdio>

namespace {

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

} // namespace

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
