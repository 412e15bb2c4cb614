// What the date placeholders cost the reply engine: a 20 MB template without
// dates rendered with the date stage on, against the same rendering with it
// off (the anchor); and a template with a date on every line, today's or one
// counted from an order's column, against the same template with a field
// placeholder in its place.
#include "bench/Benchmarks.h"

#include "MathsParser/TMathsParser.h"
#include "reply/ReplyRenderer.h"

#include <QLocale>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <limits>

namespace {

constexpr qsizetype kLines = 250'000;   // about 20 MB of UTF-8

QString templateWith(const QString& placeholderText)
{
    return QStringLiteral("$cw01$ 様、お支払いは %1 までにお願いいたします。合計 [$cw03$+$cw04$] 円\n")
        .arg(placeholderText)
        .repeated(kLines);
}

// The best of three renderings after one to warm up, in CPU milliseconds.
double renderMilliseconds(const QString& templateText, const larkpost::ReplyDates& dates)
{
    const QLocale locale(QLocale::Japanese, QLocale::Japan);
    larkpost::FieldTexts values;
    values[1] = QStringLiteral("山田太郎");
    values[3] = QStringLiteral("1,500");
    values[4] = QStringLiteral("800");
    values[6] = QStringLiteral("12月19日(土)");
    TMathsParser parser(larkpost::evaluatorDecimalSeparator(locale));
    larkpost::configureReplyEvaluator(parser);

    double best = std::numeric_limits<double>::max();
    for (int round = 0; round < 4; ++round) {
        const std::clock_t start = std::clock();
        const larkpost::RenderResult result = larkpost::renderReply(templateText, values, parser, locale, dates);
        const double milliseconds = 1000.0 * double(std::clock() - start) / CLOCKS_PER_SEC;
        if (round > 0)
            best = std::min(best, milliseconds);
        if (result.reply.isEmpty())
            std::puts("dates: empty reply");
    }
    return best;
}

} // namespace

void runDatesBench()
{
    const larkpost::ReplyDates off;
    larkpost::ReplyDates on;
    on.today = QDate(2026, 12, 16);

    const QString plain = templateWith(QStringLiteral("月末"));
    const double plainOff = renderMilliseconds(plain, off);
    const double plainOn = renderMilliseconds(plain, on);
    std::printf("dates: 20MB without dates, date stage off %.1f ms, on %.1f ms (CPU), ratio %.2f\n", plainOff,
                plainOn, plainOn / plainOff);

    const double withField = renderMilliseconds(templateWith(QStringLiteral("$cw06$")), on);
    const double withDate = renderMilliseconds(templateWith(QStringLiteral("$bdate+3$")), on);
    std::printf("dates: 20MB with one placeholder a line, field %.1f ms, date %.1f ms (CPU), ratio %.2f\n",
                withField, withDate, withDate / withField);

    // A date counted from an order's column, against the same field placeholder.
    larkpost::ReplyDates order = on;
    order.named.addColumns({QStringLiteral("注文番号"), QStringLiteral("落札日")},
                           {QStringLiteral("A-1"), QStringLiteral("2026/12/16 22:15")});
    const double withNamed = renderMilliseconds(templateWith(QStringLiteral("$bdate(落札日)+3$")), order);
    std::printf("dates: 20MB with one named date a line, field %.1f ms, named date %.1f ms (CPU), ratio %.2f\n",
                withField, withNamed, withNamed / withField);
}
