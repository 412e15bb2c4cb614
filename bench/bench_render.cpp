// The reply engine's throughput on a generated template: three placeholders a
// line and a bracket span every 50 lines, rendered at 2 MB and at 20 MB so that
// the growth shows whether the work stays linear.
#include "bench/Benchmarks.h"
#include "bench/Measures.h"

#include "MathsParser/TMathsParser.h"
#include "platform/TextFile.h"
#include "reply/ReplyRenderer.h"

#include <muParser.h>

#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QLocale>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <limits>

// The ten fields the rendering benchmarks fill in: a bidder, an item and the amounts.
larkpost::FieldTexts sampleFields()
{
    larkpost::FieldTexts values;
    values[1] = QStringLiteral("山田太郎");
    values[2] = QStringLiteral("青い壺（中古）");
    values[3] = QStringLiteral("1,500");
    values[4] = QStringLiteral("800");
    values[5] = QStringLiteral("2,300");
    return values;
}

namespace {

constexpr qsizetype kMegabyte = 1024 * 1024;

QString generateTemplate(qsizetype utf8Bytes)
{
    const QString line = QStringLiteral(
        "ご落札ありがとうございます。$cw01$ 様、商品「$cw02$」の代金は $cw03$ 円です。\n");
    const QString spanLine = QStringLiteral(
        "お振込み合計は [$cw03$+$cw04$] 円（$cw05$ 円）です。\n");
    const qsizetype lineBytes = line.toUtf8().size();
    const qsizetype spanLineBytes = spanLine.toUtf8().size();
    QString text;
    text.reserve(utf8Bytes / 2 + line.size());
    for (qsizetype written = 0, number = 1; written < utf8Bytes; ++number) {
        const bool span = number % 50 == 0;
        text += span ? spanLine : line;
        written += span ? spanLineBytes : lineBytes;
    }
    return text;
}

// The best of five renderings after one to warm up, in CPU milliseconds: the
// first rendering of a size also pays for the memory it takes from the system.
double renderMilliseconds(const QString& templateText)
{
    const QLocale locale(QLocale::Japanese, QLocale::Japan);
    const larkpost::FieldTexts values = sampleFields();
    TMathsParser parser(larkpost::evaluatorDecimalSeparator(locale));
    larkpost::configureReplyEvaluator(parser);

    double best = std::numeric_limits<double>::max();
    for (int round = 0; round < 6; ++round) {
        const double start = threadCpuMilliseconds();
        const larkpost::RenderResult result = larkpost::renderReply(templateText, values, parser, locale);
        if (round > 0)
            best = std::min(best, threadCpuMilliseconds() - start);
        if (result.reply.isEmpty())
            std::puts("render: empty reply");
    }
    return best;
}

// One rendering, in CPU milliseconds.
double renderOnce(const QString& templateText, const larkpost::FieldTexts& values)
{
    const QLocale locale(QLocale::Japanese, QLocale::Japan);
    TMathsParser parser(larkpost::evaluatorDecimalSeparator(locale));
    larkpost::configureReplyEvaluator(parser);
    const double start = threadCpuMilliseconds();
    larkpost::renderReply(templateText, values, parser, locale);
    return threadCpuMilliseconds() - start;
}

// Inputs that a rendering by repeated search and replace would take quadratic
// time on; each should take time in proportion to its size.
void runWorstCases()
{
    constexpr int kCount = 100'000;
    larkpost::FieldTexts plain;
    plain[1] = QStringLiteral("x");
    larkpost::FieldTexts manyPlaceholders;
    manyPlaceholders[1] = QStringLiteral("$cw02$").repeated(kCount);
    manyPlaceholders[2] = QStringLiteral("y");
    larkpost::FieldTexts megabyte;
    megabyte[1] = QString(512 * 1024, u'あ');   // 1 MB as UTF-16

    std::printf("render 100,000 \"[\" without \"]\": %.1f ms (CPU)\n",
                renderOnce(QString(kCount, u'[') + QStringLiteral("$cw01$"), plain));
    std::printf("render 100,000 failing spans: %.1f ms (CPU)\n",
                renderOnce(QStringLiteral("[$cw01$]").repeated(kCount), plain));
    std::printf("render a value of 100,000 placeholders, used 10 times: %.1f ms (CPU)\n",
                renderOnce(QStringLiteral("$cw01$").repeated(10), manyPlaceholders));
    std::printf("render a 1 MB value, used 20 times: %.1f ms (CPU)\n",
                renderOnce(QStringLiteral("$cw01$\n").repeated(20), megabyte));
}

// The whole command's work in this process: the file read, decoded, rendered
// and the reply encoded as UTF-8, in pieces, as larkpost-render does it (the
// writing itself left out). The best of three, in CPU milliseconds.
double renderFileMilliseconds(const QString& path)
{
    const QLocale locale(QLocale::Japanese, QLocale::Japan);
    const larkpost::FieldTexts values = sampleFields();
    double best = std::numeric_limits<double>::max();
    for (int round = 0; round < 3; ++round) {
        TMathsParser parser(larkpost::evaluatorDecimalSeparator(locale));
        larkpost::configureReplyEvaluator(parser);
        QFile input(path);
        if (!input.open(QIODevice::ReadOnly))
            return 0;
        QStringEncoder toUtf8(QStringEncoder::Utf8);
        QByteArray buffer;
        qsizetype bytes = 0;
        const double start = threadCpuMilliseconds();
        larkpost::renderReplyFrom(
            [&](const larkpost::TemplateFeed& feed) { (void)larkpost::readTextPieces(input, feed); },
            values, parser, locale, [&](QStringView piece) {
                buffer.resize(toUtf8.requiredSpace(piece.size()));
                bytes += toUtf8.appendToBuffer(buffer.data(), piece) - buffer.data();
            });
        best = std::min(best, threadCpuMilliseconds() - start);
        if (bytes == 0)
            std::puts("render: empty reply");
    }
    return best;
}

// A template of spans that do not compute (an empty field in each) against
// an ordinary template, per byte of template, at the same size.
void compareFailingSpans(double ordinaryMsPerMegabyte)
{
    constexpr qsizetype kMegabytes = 10;
    const QString failing = QStringLiteral("[$cw06$]").repeated(kMegabytes * kMegabyte / 8);
    const double failingMs = renderMilliseconds(failing);
    const double perMegabyte = failingMs / static_cast<double>(kMegabytes);
    std::printf("render 10MB of failing spans \"[$cw06$]\": %.1f ms (CPU), %.1f ms/MB against %.1f ms/MB for "
                "the ordinary template, ratio %.2f (target <= 3)\n",
                failingMs, perMegabyte, ordinaryMsPerMegabyte, perMegabyte / ordinaryMsPerMegabyte);

    // What one exception per span used to cost, beside the path without one.
    TMathsParser parser('.');
    larkpost::configureReplyEvaluator(parser);
    constexpr int kSpans = 100'000;
    const std::string span = "[$cw06$]";
    double start = threadCpuMilliseconds();
    for (int i = 0; i < kSpans; ++i) {
        try {
            parser.SetExpression(span);
        } catch (const mathsparser::Exception&) {
        }
    }
    const double throwing = (threadCpuMilliseconds() - start) * 1e6 / kSpans;
    start = threadCpuMilliseconds();
    for (int i = 0; i < kSpans; ++i)
        parser.TrySetExpression(span);
    const double quiet = (threadCpuMilliseconds() - start) * 1e6 / kSpans;
    std::printf("  a failing span's compile: %.0f ns with an exception, %.0f ns without, ratio %.2f\n", throwing,
                quiet, quiet / throwing);
}

// Spans as templates hold them, "[1,500+800]" and "[(1,500+800)*1.1]" with
// their placeholders already in: the whole bracket pass per span (commas out,
// compile, read, the number written) against muparser setting and reading the
// same expression once.
void compareSpanPath()
{
    constexpr int kSpans = 100'000;
    const QString spans = QStringLiteral("[1,500+800] [(1,500+800)*1.1]\n").repeated(kSpans / 2);
    const double larkpostNs = renderMilliseconds(spans) * 1e6 / kSpans;
    mu::Parser muparser;
    const char* const expressions[] = {"1500+800", "(1500+800)*1.1"};
    double best = std::numeric_limits<double>::max();
    for (int round = 0; round < 5; ++round) {
        double sum = 0;
        const double start = threadCpuMilliseconds();
        for (int i = 0; i < kSpans; ++i) {
            muparser.SetExpr(expressions[i % 2]);
            sum += muparser.Eval();
        }
        best = std::min(best, threadCpuMilliseconds() - start);
        if (sum == 0)
            std::puts("muparser: no value");
    }
    const double muparserNs = best * 1e6 / kSpans;
    std::printf("spans \"[1,500+800]\", \"[(1,500+800)*1.1]\" through the bracket pass: larkpost %.0f ns per span, "
                "muparser set and read %.0f ns, ratio %.2f\n",
                larkpostNs, muparserNs, larkpostNs / muparserNs);
}

} // namespace

void runRenderBench()
{
    const double small = renderMilliseconds(generateTemplate(2 * kMegabyte));
    std::printf("render 2MB: %.1f ms (CPU)\n", small);
    const double large = renderMilliseconds(generateTemplate(20 * kMegabyte));
    std::printf("render 20MB: %.1f ms (CPU), %.1f MB/s, growth %.2fx\n", large, 20.0 / (large / 1000.0),
                large / small);

    // The same 20 MB as a code page 932 file, as larkpost-render takes it.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("template.txt"));
    {
        const QString text = generateTemplate(20 * kMegabyte);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(larkpost::encodeText(larkpost::toFileLineBreaks(text), larkpost::TextEncoding::Cp932).bytes);
    }
    const double megabytes = static_cast<double>(QFileInfo(path).size()) / static_cast<double>(kMegabyte);
    const double wholeCommand = renderFileMilliseconds(path);
    std::printf("render 20MB, whole command (code page 932 file read, decoded, rendered, encoded): %.1f ms (CPU), "
                "%.1f MB/s of file; in memory %.1f MB/s of text\n",
                wholeCommand, megabytes / (wholeCommand / 1000.0), 20.0 / (large / 1000.0));

    compareFailingSpans(large / 20.0);
    compareSpanPath();
    runWorstCases();
}
