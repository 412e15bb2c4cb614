/*
 * Renders templates holding date placeholders and compares the replies with texts worked out
 * beforehand. The fixture's tests go through the whole renderer with today passed in, so nothing
 * depends on the clock; the DateStage tests feed the stage directly to choose where the text is
 * cut. A ReplyDates carries today, the settings and the days an order names, while the field texts
 * serve both as text to insert and as days to count from. A placeholder that can't be read as a
 * date is expected to come out letter for letter.
 */
#include "reply/DateStage.h"
#include "reply/ReplyRenderer.h"
#include "tests/support/DatesByPattern.h"

#include "MathsParser/TMathsParser.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <random>

using namespace larkpost;

namespace {

const QLocale kJapanese(QLocale::Japanese, QLocale::Japan);

// Text that is no ISO date gives an invalid QDate rather than an error, so a typo here shows up
// only as a failed comparison.
QDate day(const char* text)
{
    return QDate::fromString(QString::fromLatin1(text), Qt::ISODate);
}

// A null format keeps the default of the settings, while "" really sets an empty one; the test of
// the forms relies on that difference.
ReplyDates on(const char* today, const char* format = nullptr)
{
    ReplyDates dates;
    dates.today = day(today);
    if (format)
        dates.settings.format = QString::fromUtf8(format);
    return dates;
}

class ReplyDatesTest : public ::testing::Test {
protected:
    ReplyDatesTest() : parser(evaluatorDecimalSeparator(kJapanese)) { configureReplyEvaluator(parser); }

    RenderResult render(const QString& templateText, const ReplyDates& dates, const FieldTexts& values = {})
    {
        return renderReply(templateText, values, parser, kJapanese, dates);
    }
    std::string reply(const char* templateText, const ReplyDates& dates, const FieldTexts& values = {})
    {
        return render(QString::fromUtf8(templateText), dates, values).reply.toStdString();
    }

    TMathsParser parser;
};

struct DateCase {
    const char* what;
    const char* today;
    const char* templateText;
    const char* reply;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of DateCase;
// without it a failing row would be printed as raw bytes.
void PrintTo(const DateCase& c, std::ostream* os) { *os << c.what; }

class DateTable : public ReplyDatesTest, public ::testing::WithParamInterface<DateCase> {};

} // namespace

TEST_P(DateTable, GivesTheReply)
{
    const DateCase& c = GetParam();
    EXPECT_EQ(reply(c.templateText, on(c.today)), std::string(c.reply));
}

// 999 days from 2026-12-16 end on 2029-09-10: three years are 1,096 days because of February 29 in
// 2028, and 97 days less lead back from December 16 to September 10. From Friday 2026-05-01,
// $bdate+1$ passes the weekend and the holidays up to May 6 and gives May 7. An offset of 0 still
// moves off a closed day, so Saturday the 19th becomes Monday the 21st.
INSTANTIATE_TEST_SUITE_P(Offsets, DateTable, ::testing::Values(
    DateCase{"today", "2026-12-16", "$date$", "12月16日(水)\n"},
    DateCase{"plus zero", "2026-12-16", "$date+0$", "12月16日(水)\n"},
    DateCase{"days later", "2026-12-16", "お支払いは$date+3$までに", "お支払いは12月19日(土)までに\n"},
    DateCase{"month end", "2026-12-16", "$date+15$", "12月31日(木)\n"},
    DateCase{"into the next year", "2026-12-16", "$date+16$", "1月1日(金)\n"},
    DateCase{"back into the last month", "2026-12-16", "$date-16$", "11月30日(月)\n"},
    DateCase{"leading zero", "2026-12-16", "$date+03$", "12月19日(土)\n"},
    DateCase{"999 days later", "2026-12-16", "$date+999$", "9月10日(月)\n"},
    DateCase{"999 days earlier", "2026-12-16", "$date-999$", "3月22日(金)\n"},
    DateCase{"onto a leap day", "2028-02-28", "$date+1$ $date+2$", "2月29日(火) 3月1日(水)\n"},
    DateCase{"from a leap day back a year", "2028-02-29", "$date-365$", "3月1日(月)\n"},
    DateCase{"no leap day in 2100", "2100-02-28", "$date+1$", "3月1日(月)\n"},
    DateCase{"business days over a weekend", "2026-12-17", "$bdate+3$", "12月22日(火)\n"},
    DateCase{"business day zero on a Saturday", "2026-12-19", "$bdate+0$", "12月21日(月)\n"},
    DateCase{"business days over the golden week", "2026-05-01", "$bdate+1$", "5月7日(木)\n"},
    DateCase{"several, adjacent", "2026-12-16", "$date$$date+1$", "12月16日(水)12月17日(木)\n"}));

// An offset has one to three ASCII digits, so +0001 is refused although its value is small.
// $bdate$ is not a short form of $bdate+0$. A dollar sign that begins nothing is put out by itself
// and the next one gets its own chance, which is why "$$date$" gives "$" and then the day.
INSTANTIATE_TEST_SUITE_P(Malformed, DateTable, ::testing::Values(
    DateCase{"capitals", "2026-12-16", "$DATE$ $Date$ $BDATE+1$", "$DATE$ $Date$ $BDATE+1$\n"},
    DateCase{"not a number", "2026-12-16", "$date+x$ $date+$ $date+1x$", "$date+x$ $date+$ $date+1x$\n"},
    DateCase{"four digits", "2026-12-16", "$date+1000$ $date+0001$", "$date+1000$ $date+0001$\n"},
    DateCase{"business days back or without offset", "2026-12-16", "$bdate-1$ $bdate$", "$bdate-1$ $bdate$\n"},
    DateCase{"blanks and wide digits", "2026-12-16", "$date +1$ $date+ 1$ $date+１$",
             "$date +1$ $date+ 1$ $date+１$\n"},
    DateCase{"unclosed at the end", "2026-12-16", "$date+3", "$date+3\n"},
    DateCase{"a stray dollar before one", "2026-12-16", "$$date$ $x$date+1$", "$12月16日(水) $x12月17日(木)\n"},
    DateCase{"across a line break", "2026-12-16", "$date\n$", "$date\n$\n"}));

namespace {

// An order of the sales list's columns and one recorded stage, and fields
// written the ways sellers write days.
ReplyDates orderDates(const char* today = "2026-12-16")
{
    // Only 落札日 and 発送日 hold usable days. The other three columns show how a name can fail: an
    // empty cell, a word, and a date with month 13.
    ReplyDates dates = on(today);
    dates.named.addColumns({QStringLiteral("落札日"), QStringLiteral("入金日"), QStringLiteral("発送日"),
                            QStringLiteral("入金確認"), QStringLiteral("備考")},
                           {QStringLiteral("2026/12/25 23:59"), QString(), QStringLiteral("2026年5月1日"),
                            QStringLiteral("未"), QStringLiteral("2026-13-01")});
    dates.named.add(QStringLiteral("入金確認"), QDate(2026, 12, 1));   // the column keeps the name
    dates.named.add(QStringLiteral("発送連絡"), QDate(2028, 2, 28));
    return dates;
}

FieldTexts orderFields()
{
    FieldTexts values;
    values[1] = QStringLiteral("2026/12/19");
    values[2] = QStringLiteral("　2026年2月28日 10:30 ");
    values[3] = QStringLiteral("1,500");
    values[10] = QStringLiteral("2100-2-28");
    return values;
}

// Unlike in DateCase, `reply` leaves out the closing line break, which the test appends. The rows
// share one order and one set of fields.
struct NamedCase {
    const char* what;
    const char* templateText;
    const char* reply;
};

void PrintTo(const NamedCase& c, std::ostream* os) { *os << c.what; }

class NamedDateTable : public ReplyDatesTest, public ::testing::WithParamInterface<NamedCase> {};

} // namespace

TEST_P(NamedDateTable, GivesTheReply)
{
    const NamedCase& c = GetParam();
    EXPECT_EQ(reply(c.templateText, orderDates(), orderFields()), std::string(c.reply) + "\n");
}

// 2026-12-19 is a Saturday, so $bdate(cw01)+0$ moves on to Monday the 21st, and +1, the first
// business day after the 19th, is that same Monday. From Friday 2026-12-25, +5 counts December 28
// to 31, passes January 1 and the weekend, and reaches January 4: the year-end days count unless
// the settings list them.
INSTANTIATE_TEST_SUITE_P(Names, NamedDateTable, ::testing::Values(
    NamedCase{"a field", "$date(cw01)$", "12月19日(土)"},
    NamedCase{"a field written in Japanese with a time and blanks", "$date(cw02)+1$", "3月1日(日)"},
    NamedCase{"a field, no leap day in 2100", "$date(cw10)+1$", "3月1日(月)"},
    NamedCase{"a column with a time", "$date(落札日)$", "12月25日(金)"},
    NamedCase{"a column into the next year", "お支払いは$date(落札日)+7$までに", "お支払いは1月1日(金)までに"},
    NamedCase{"a column back over a month", "$date(落札日)-25$", "11月30日(月)"},
    NamedCase{"a stage onto a leap day", "$date(発送連絡)+1$ $date(発送連絡)+2$", "2月29日(火) 3月1日(水)"},
    NamedCase{"a stage a year back from a leap year", "$date(発送連絡)-365$", "2月28日(日)"},
    NamedCase{"business days over a weekend", "$bdate(cw01)+0$ $bdate(cw01)+1$", "12月21日(月) 12月21日(月)"},
    NamedCase{"business days over the golden week", "$bdate(発送日)+1$", "5月7日(木)"},
    NamedCase{"business days over the new year", "$bdate(落札日)+5$", "1月4日(月)"},
    NamedCase{"999 days either way", "$date(cw01)+999$ $date(cw01)-999$", "9月13日(木) 3月25日(月)"},
    NamedCase{"beside today's dates", "$date$$date(cw01)$$date+1$", "12月16日(水)12月19日(土)12月17日(木)"}));

// In "$date(支払期限)$date$" the second dollar sign first closes a placeholder with an unknown name.
// As that one fails, the same sign is free to open "$date$"; a reader that used it up with the
// failed text would miss today's date.
INSTANTIATE_TEST_SUITE_P(StayAsWritten, NamedDateTable, ::testing::Values(
    NamedCase{"an unknown name", "$date(支払期限)+3$", "$date(支払期限)+3$"},
    NamedCase{"an empty column", "$date(入金日)$", "$date(入金日)$"},
    NamedCase{"a column that is no date, not a stage of its name", "$date(入金確認)$", "$date(入金確認)$"},
    NamedCase{"a day that does not exist", "$date(備考)$", "$date(備考)$"},
    NamedCase{"a field that is no date, or empty", "$date(cw03)$ $date(cw04)$", "$date(cw03)$ $date(cw04)$"},
    NamedCase{"names are exact", "$date(CW01)$ $date(cw1)$ $date( cw01 )$ $date(ｃｗ01)$",
              "$date(CW01)$ $date(cw1)$ $date( cw01 )$ $date(ｃｗ01)$"},
    NamedCase{"capitals", "$DATE(cw01)$ $Bdate(cw01)+1$", "$DATE(cw01)$ $Bdate(cw01)+1$"},
    NamedCase{"business days without an offset or back", "$bdate(cw01)$ $bdate(cw01)-1$",
              "$bdate(cw01)$ $bdate(cw01)-1$"},
    NamedCase{"malformed", "$date()$ $date(cw01)1$ $date(cw01)+1000$ $date(cw01 $date(cw01)+$",
              "$date()$ $date(cw01)1$ $date(cw01)+1000$ $date(cw01 $date(cw01)+$"},
    NamedCase{"brackets or a line break in the name", "$date((cw01))$ $date(cw\n01)$",
              "$date((cw01))$ $date(cw\n01)$"},
    NamedCase{"a closing sign that opens the next", "$date(支払期限)$date$", "$date(支払期限)12月16日(水)"}));

// Field 7 brings in a date placeholder with its text, and it still works because dates are
// replaced in inserted text too: December 19 plus 3 is the 22nd. Without an order, 落札日 is an
// unknown name and stays.
TEST_F(ReplyDatesTest, FieldsGiveDaysWithoutAnOrderAndFieldTextsHoldNamedDates)
{
    FieldTexts values = orderFields();
    values[7] = QStringLiteral("お支払いは$date(cw01)+3$まで");
    EXPECT_EQ(reply("$cw07$。$date(落札日)$", on("2026-12-16"), values),
              "お支払いは12月22日(火)まで。$date(落札日)$\n");
}

TEST_F(ReplyDatesTest, NamedDatesFollowTheFormAndTheDaysOff)
{
    ReplyDates dates = orderDates();
    dates.settings.format = QStringLiteral("yyyy/MM/dd");
    // These are a Monday and a Tuesday. From Saturday the 19th the first business day is then
    // Wednesday the 23rd, while $date(cw01)+2$ counts calendar days and lands on the 21st although
    // it is off.
    dates.settings.daysOff = {day("2026-12-21"), day("2026-12-22")};
    EXPECT_EQ(reply("$bdate(cw01)+1$ $date(cw01)+2$", dates, orderFields()), "2026/12/23 2026/12/21\n");
}

TEST_F(ReplyDatesTest, ANameAsLongAsAllowedIsRead)
{
    const QString longest(kMaxDateNameLength, u'名');
    ReplyDates dates = on("2026-12-16");
    dates.named.add(longest, day("2026-12-01"));
    dates.named.add(longest + u'名', day("2026-12-01"));
    EXPECT_EQ(render(QStringLiteral("$date(%1)$").arg(longest), dates).reply, QStringLiteral("12月1日(火)\n"));
    const QString tooLong = QStringLiteral("$date(%1名)$").arg(longest);
    EXPECT_EQ(render(tooLong, dates).reply, tooLong + u'\n');
}

TEST_F(ReplyDatesTest, FormsFollowTheSettingInJapaneseWhateverTheLocale)
{
    struct Form {
        const char* format;
        const char* text;
    };
    const Form forms[] = {{"M月d日(ddd)", "12月19日(土)"},
                          {"", "12月19日(土)"},
                          {"yyyy/MM/dd", "2026/12/19"},
                          {"yyyy年M月d日 dddd", "2026年12月19日 土曜日"},
                          {"d MMM (ddd)", "19 12月 (土)"}};
    // The default locale belongs to the whole process, so it is put back at the end. The loop uses
    // EXPECT because a failing ASSERT would return before the restoring line.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    for (const Form& form : forms) {
        SCOPED_TRACE(form.format);
        EXPECT_EQ(reply("$date+3$", on("2026-12-16", form.format)), std::string(form.text) + "\n");
    }
    QLocale::setDefault(previous);
}

TEST_F(ReplyDatesTest, DaysOffFromTheSettingsAreSkipped)
{
    ReplyDates dates = on("2026-12-25");
    // 2026-12-25 is a Friday. With Monday to Thursday off, then January 1 and a weekend, the next
    // business day is January 4.
    dates.settings.daysOff = {day("2026-12-28"), day("2026-12-29"), day("2026-12-30"), day("2026-12-31")};
    EXPECT_EQ(reply("$bdate+1$", dates), "1月4日(月)\n");
    EXPECT_EQ(reply("$date+3$", dates), "12月28日(月)\n");   // calendar days count every day
}

TEST_F(ReplyDatesTest, DatesInsideFieldTextsAreReplacedAndNeverComputed)
{
    FieldTexts values;
    values[3] = QStringLiteral("1,000");
    values[7] = QStringLiteral("お支払いは$date+3$まで");
    EXPECT_EQ(reply("$cw07$。", on("2026-12-16"), values), "お支払いは12月19日(土)まで。\n");
    // A span holding a date does not compute and stays; the date in it is
    // replaced like any placeholder there.
    EXPECT_EQ(reply("[$date$+1] [$cw03$+$date+1$] [$cw03$+1]", on("2026-12-16"), values),
              "[12月16日(水)+1] [1,000+12月17日(木)] 1,001\n");
}

TEST_F(ReplyDatesTest, WithoutADayNothingChanges)
{
    ReplyDates dates = orderDates();
    // An invalid today also switches off $date(落札日)$, although the day of that name is known and
    // doesn't depend on today.
    dates.today = QDate();
    EXPECT_EQ(reply("$date$ $bdate+1$ $date(落札日)$ $date(cw01)$", dates, orderFields()),
              "$date$ $bdate+1$ $date(落札日)$ $date(cw01)$\n");
}

TEST_F(ReplyDatesTest, TemplatesWithoutDatesRenderAsBefore)
{
    FieldTexts values;
    values[1] = QStringLiteral("山田");
    values[3] = QStringLiteral("1,500");
    // Some of these end inside a possible placeholder, such as "$dat", and that tail must still be
    // put out. Focus and selection are compared too, since merely looking for dates must not count
    // as replacing one.
    const char* templates[] = {"", "$", "$$", "$d", "$dat", "$cw01$ $date", "[$cw03$*2]$", "a\r\n$b\n[1+",
                               "ー$cw01$様$"};
    for (const char* text : templates) {
        SCOPED_TRACE(text);
        const RenderResult without = render(QString::fromUtf8(text), ReplyDates{}, values);
        const RenderResult with = render(QString::fromUtf8(text), on("2026-12-16"), values);
        EXPECT_EQ(with.reply, without.reply);
        EXPECT_EQ(with.focusResultView, without.focusResultView);
        EXPECT_EQ(with.selectionStart, without.selectionStart);
        EXPECT_EQ(with.selectionLength, without.selectionLength);
    }
}

TEST_F(ReplyDatesTest, AReplacedDateGivesTheResultViewTheFocusWithTheCaretAtTheStart)
{
    const RenderResult result = render(QStringLiteral("[1+ $date$"), on("2026-12-16"));
    EXPECT_TRUE(result.focusResultView);
    EXPECT_EQ(result.selectionStart, 0);
    EXPECT_EQ(result.selectionLength, 0);
}

TEST(DateStage, GivesTheSameTextHoweverTheTextIsCutIntoPieces)
{
    const QString text = QStringLiteral("$date$ $bdate+10$ $$date-999$ $date+1000$ $date+7$$bdate$ "
                                        "$date(落札日)-1$ $bdate(cw01)+2$ $date(入金日)$date(cw01)$ $date(cw01");
    auto run = [&text](qsizetype pieceSize) {
        QString out;
        DateStage stage(orderDates(), [&out](QStringView piece) { out.append(piece); }, orderFields());
        for (qsizetype at = 0; at < text.size(); at += pieceSize)
            stage.feed(QStringView(text).sliced(at, std::min(pieceSize, text.size() - at)));
        // An unfinished placeholder can't be judged while more text may follow, so the stage
        // learns only here that the closing "$date(cw01" is plain text.
        stage.finish();
        return out;
    };
    // The uncut text is the reference for the other sizes. It is checked against a literal as
    // well, since a mistake common to all sizes would otherwise pass.
    const QString whole = run(text.size());
    EXPECT_EQ(whole.toStdString(),
              "12月16日(水) 12月30日(水) $3月22日(金) $date+1000$ 12月23日(水)$bdate$ "
              "12月24日(木) 12月22日(火) $date(入金日)12月19日(土) $date(cw01");
    for (qsizetype size : {1, 2, 3, 5, 7, 11})
        EXPECT_EQ(run(size), whole) << size;
}

TEST_F(ReplyDatesTest, APlaceholderAcrossTheRenderersPiecesIsFound)
{
    // With 16,381 characters in front, a cut after 16 × 1024 characters falls between "$da" and
    // "te+3$". If the renderer's piece size changes, this padding has to change with it.
    const QString padding(16 * 1024 - 3, u'x');
    FieldTexts values;
    values[1] = QStringLiteral("様");
    const QString reply = render(padding + QStringLiteral("$date+3$$cw01$"), on("2026-12-16"), values).reply;
    EXPECT_EQ(reply.sliced(padding.size()).toStdString(), "12月19日(土)様\n");
}

TEST_F(ReplyDatesTest, DaysFarFromTodayStillGiveDates)
{
    // The offsets lead to before year 1 and beyond year 9999. The forms aren't compared, only that
    // no placeholder is left standing.
    for (const QDate today : {QDate(1, 1, 1), QDate(9999, 12, 31)}) {
        ReplyDates dates;
        dates.today = today;
        const std::string text = reply("$date-999$ $date+999$ $bdate+999$", dates);
        EXPECT_EQ(text.find('$'), std::string::npos) << text;
    }
}

// The date stage against a plain rendering: a regular expression over the
// whole text, on random texts made of the placeholders' own characters and
// cut into random pieces.
TEST(DateStage, AgreesWithAPlainSearchOnRandomTexts)
{
    const ReplyDates dates = orderDates();
    const FieldTexts fields = orderFields();
    // A second implementation with the same order and fields; a change to the placeholder syntax
    // has to be made in both.
    auto plain = [&](const QString& text) { return reference::datesByPattern(text, dates, fields); };

    // A fixed seed and plain modulo instead of a standard distribution give the same texts with
    // every standard library, so a failing round can be repeated.
    std::mt19937 random(13);
    const QString alphabet = QStringLiteral("$$$$dateb+-0129x()");
    // Whole beginnings and names, because single characters would hardly ever spell a complete
    // named placeholder.
    const QString words[] = {QStringLiteral("$date"), QStringLiteral("$bdate+"), QStringLiteral("$date-"),
                             QStringLiteral("$date("), QStringLiteral("$bdate("), QStringLiteral("落札日)"),
                             QStringLiteral("入金日)"), QStringLiteral("cw01)")};
    for (int round = 0; round < 4000; ++round) {
        QString text;
        const int length = int(random() % 40);
        for (int i = 0; i < length; ++i)
            text += random() % 3 == 0 ? words[random() % std::size(words)]
                                      : QString(alphabet[qsizetype(random() % alphabet.size())]);
        QString out;
        DateStage stage(dates, [&out](QStringView piece) { out.append(piece); }, fields);
        for (qsizetype at = 0; at < text.size();) {
            const qsizetype size = std::min<qsizetype>(text.size() - at, 1 + qsizetype(random() % 8));
            stage.feed(QStringView(text).sliced(at, size));
            at += size;
        }
        stage.finish();
        ASSERT_EQ(out, plain(text)) << text.toStdString();
    }
}
