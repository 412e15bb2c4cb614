// larkpost-render run as a process, the way scripts use it.
#include "tests/support/ConditionalBlockCases.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {

// The defaults are also the result for a process that did not start, so -1 never passes for an
// exit code that a test expects.
struct ProcessRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the program with `input` on its standard input. LC_ALL overrides the other locale
// variables, so the number format and the decoding of arguments do not depend on the machine that
// runs the tests.
ProcessRun render(const QStringList& arguments, const QByteArray& input = {},
           const QString& locale = QStringLiteral("C.UTF-8"))
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), locale);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(LARKPOST_RENDER_PATH), arguments);
    if (!process.waitForStarted())
        return {};
    process.write(input);
    // Sends the end of input. Without it a run that reads its template from "-" would wait for
    // more until the time limit.
    process.closeWriteChannel();
    process.waitForFinished(30000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

class RenderProcess : public ::testing::Test {
protected:
    // Each call writes to the same path, so a second template replaces the first. The QFile is
    // closed as the function returns, which puts the bytes on disk before the program is started.
    QString writeTemplate(const QByteArray& bytes)
    {
        const QString path = dir.filePath(QStringLiteral("template.txt"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QTemporaryDir dir;
};

} // namespace

// With the amount rules the sum is 2,301 both in the expression and in $cw05$. With --raw the
// 800.5 goes in as typed and the expression writes 2,300, no total is computed, so $cw05$ stays,
// and 10000 gets no comma. The template's last line has no line break, but the reply ends with
// one.
TEST_F(RenderProcess, RendersAUtf8TemplateWithTheAmountRules)
{
    const QString path = writeTemplate("$cw01$様\r\n合計[$cw03$+$cw04$]円（$cw05$）\r\n$cw06$ $cw07$");
    const QStringList fields = {"--cw01", "山田", "--cw03", "1500", "--cw04", "800.5", "--cw06", "10000",
                                "--cw07", "abc"};

    const ProcessRun run = render(fields + QStringList{path});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.toStdString(), "山田様\n合計2,301円（2,301）\n10,000 abc\n");
    EXPECT_TRUE(run.err.isEmpty());

    const ProcessRun rawRun = render(QStringList{"--raw"} + fields + QStringList{path});
    EXPECT_EQ(rawRun.exitCode, 0);
    EXPECT_EQ(rawRun.out.toStdString(), "山田様\n合計2,300円（$cw05$）\n10000 abc\n");
}

// 0x81 cannot start a character in UTF-8, so these bytes can only be read as code page 932.
// Decoding has to come before the search for expressions: in the raw bytes the "[" inside "ー"
// would open one too early.
TEST_F(RenderProcess, ReadsACodePage932Template)
{
    // "ー[1+2]円" CR LF "$cw02$": the second byte of "ー" is the code of "[".
    const QString path = writeTemplate("\x81\x5b[1+2]\x89\x7e\r\n$cw02$");
    const ProcessRun run = render({"--cw02", "壺", path});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.toStdString(), "ー3円\n壺\n");
}

// Also covers the "--cw01=x" spelling, and a template that ends with a line break does not get a
// second one.
TEST_F(RenderProcess, ReadsStandardInput)
{
    const ProcessRun run = render({"--cw01=x", "-"}, "[2*3] $cw01$\n");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.toStdString(), "6 x\n");
}

// In German "." groups the digits and "," marks the decimals, so "1.500,5" is 1500.5 and is tidied
// to 1.501. The same locale has to reach the field, the expression and the output.
TEST_F(RenderProcess, FollowsTheLocaleOfTheEnvironment)
{
    const ProcessRun run = render({"--cw03", "1.500,5", "-"}, "[1000*1000] $cw03$", QStringLiteral("de_DE.UTF-8"));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.toStdString(), "1.000.000 1.501\n");
}

// Both answers go to standard output with code 0. The version line is compared whole, so a new
// version number has to be entered here as well.
TEST_F(RenderProcess, VersionAndHelpAnswerWithoutATemplate)
{
    for (const char* version : {"--version", "-v"}) {
        const ProcessRun run = render({QString::fromLatin1(version)});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out.toStdString(), "larkpost-render 1.31\n");
    }
    for (const char* help : {"--help", "--help-all"}) {
        const ProcessRun run = render({QString::fromLatin1(help)});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.out.contains("--settings <FILE>")) << run.out.toStdString();
    }
}

// In order: a field number out of range, an unknown option, an option without its value, no
// template, two templates, and three unusable dates. --today wants the full yyyy-MM-dd form, so
// 2026-12-1 is refused although a date in a field may leave out the zero. A script can rely on
// exactly one line of error text.
TEST_F(RenderProcess, BadUsageGivesOneLineAndExitCodeTwo)
{
    const QString path = writeTemplate("x");
    const QStringList cases[] = {
        {"--cw11", "x", path},
        {"--bold", path},
        {path, "--cw01"},
        {"--cw01", "x"},
        {path, path},
        {"--today", "2026-02-30", path},
        {"--today", "2026-12-1", path},
        {"--today", "tomorrow", path},
    };
    for (const QStringList& arguments : cases) {
        const ProcessRun run = render(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.endsWith('\n'));
    }
}

// A folder has to fail like a missing file; neither may give an empty reply with code 0.
TEST_F(RenderProcess, AnUnreadableTemplateIsNamedAndGivesExitCodeOne)
{
    const QString missing = dir.filePath(QStringLiteral("missing.txt"));
    for (const QString& path : {missing, dir.path()}) {
        const ProcessRun run = render({path});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.contains(path.toUtf8())) << run.err.toStdString();
    }
}

TEST_F(RenderProcess, FollowsTheTitlesAndCommaFlagsOfASettingsFile)
{
    const QString templatePath = writeTemplate("$cw03$|$cw04$|$cw05$|$cw06$|$cw07$");
    const QStringList fields = {"--cw03", "1500", "--cw04", "500", "--cw06", "10000", "--cw07", "20000"};
    const QString settings = dir.filePath(QStringLiteral("larkpost.ini"));
    QFile file(settings);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[SetText]\r\nLabel3=Price\r\nLabel4=Postage\r\n[Currency]\r\nCheck6=0\r\nCheck7=1\r\n");
    // Closed by hand because the program runs while `file` is still in scope, and buffered text
    // would not be on disk yet.
    file.close();

    // The run without settings is the baseline: 1500 + 500 gives the total 2,000, and cw06 and
    // cw07 both get commas.
    const ProcessRun plain = render(fields + QStringList{templatePath});
    EXPECT_EQ(plain.out.toStdString(), "1,500|500|2,000|10,000|20,000\n");

    // Titles changed away from the defaults switch the price and total rules off.
    const ProcessRun run = render(fields + QStringList{"--settings", settings, templatePath});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.toStdString(), "1500|500|$cw05$|10000|20,000\n");
}

// Falling back to defaults would give a reply that looks right but ignores the user's settings, so
// nothing may be written. The bad colour has no part in a text reply and still stops it, and one
// day that does not exist, 2026-12-32, spoils a list whose other day is good.
TEST_F(RenderProcess, ASettingsFileThatDoesNotReadIsNamedAndGivesExitCodeOne)
{
    const QString badColour = dir.filePath(QStringLiteral("bad.ini"));
    QFile file(badColour);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[SetColor]\r\ncw01=bogus\r\n[SetText]\r\nLabel3=Price\r\n");
    file.close();
    const QString templatePath = writeTemplate("$cw03$");

    const QString badDayOff = dir.filePath(QStringLiteral("baddayoff.ini"));
    QFile dayOffFile(badDayOff);
    ASSERT_TRUE(dayOffFile.open(QIODevice::WriteOnly));
    dayOffFile.write("[Date]\r\nDaysOff=2026-12-29,2026-12-32\r\n");
    dayOffFile.close();

    for (const QString& settings :
         {dir.filePath(QStringLiteral("missing.ini")), dir.path(), badColour, badDayOff}) {
        const ProcessRun run = render({"--cw03", "1500", "--settings", settings, templatePath});
        EXPECT_EQ(run.exitCode, 1) << settings.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.contains(settings.toUtf8())) << run.err.toStdString();
    }
}

// 2026-12-16 is a Wednesday: three days on is Saturday the 19th, as $date$ counts every day, and
// the next business day is Thursday the 17th. The text of cw01 holds a placeholder of its own,
// which is settled too once it is inserted.
TEST_F(RenderProcess, DatesCountFromTheGivenDayInTheSettingsForm)
{
    const QString templatePath = writeTemplate("お支払いは$date+3$まで、発送は$bdate+1$です。$cw01$");
    const QStringList fields = {"--today", "2026-12-16", "--cw01", "($date-1$)"};
    const ProcessRun run = render(fields + QStringList{templatePath});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.toStdString(), "お支払いは12月19日(土)まで、発送は12月17日(木)です。(12月15日(火))\n");

    const QString settings = dir.filePath(QStringLiteral("larkpost.ini"));
    QFile file(settings);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Date]\r\nFormat=yyyy/MM/dd\r\nDaysOff=2026-12-17\r\n");
    file.close();
    // The 17th is now a day off, so $bdate+1$ moves to the 18th while $date+3$ stays on the 19th.
    const ProcessRun withSettings = render(fields + QStringList{"--settings", settings, templatePath});
    EXPECT_EQ(withSettings.exitCode, 0) << withSettings.err.toStdString();
    EXPECT_EQ(withSettings.out.toStdString(), "お支払いは2026/12/19まで、発送は2026/12/18です。(2026/12/15)\n");
}

// 27 December + 5 crosses into the new year. 28 February 2026 is a Saturday, so its next business
// day is Monday 2 March. The day before 1 March 2028 is the 29th, in a leap year. None of these
// results depends on --today.
TEST_F(RenderProcess, DatesCountFromTheFieldsWrittenDays)
{
    const QString templatePath = writeTemplate("$date(cw06)+5$ $bdate(cw07)+1$ $date(cw08)-1$ $date(cw09)$ "
                                               "$date(cw10)$ $date(落札日)$ $cw03$\n");
    const QStringList fields = {"--today", "2026-12-16", "--cw06", "2026/12/27", "--cw07", "2026年2月28日 10:00",
                                "--cw08", " 2028-3-1 ", "--cw09", "2026/2/30", "--cw03", "￥1,500"};
    const ProcessRun run = render(fields + QStringList{templatePath});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // A day that does not exist, an empty field and a name without a sales
    // list stay as written; a price typed into a field keeps its own rules.
    EXPECT_EQ(run.out.toStdString(),
              "1月1日(金) 3月2日(月) 2月29日(火) $date(cw09)$ $date(cw10)$ $date(落札日)$ ￥1,500\n");
}

// Midnight may pass during the run, so the day is taken before and after it and a reply for either
// one is accepted. Both dates in a reply must still count from the same day.
TEST_F(RenderProcess, DatesCountFromTheClockWithoutToday)
{
    const QDate before = QDate::currentDate();
    const ProcessRun run = render({"-"}, "$date$ $date+1$");
    const QDate after = QDate::currentDate();
    // The weekday names are Japanese whatever locale the test process itself runs in.
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    auto expected = [&japanese](QDate today) {
        return (japanese.toString(today, QStringLiteral("M月d日(ddd)")) + u' '
                + japanese.toString(today.addDays(1), QStringLiteral("M月d日(ddd)")) + u'\n').toStdString();
    };
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.toStdString() == expected(before) || run.out.toStdString() == expected(after))
        << run.out.toStdString();
}

TEST_F(RenderProcess, SettlesConditionalBlocksAsTheRulesTableSays)
{
    QStringList fields;
    // Field numbers are padded to two digits, so index 3 becomes "--cw03".
    for (const auto& [index, text] : conditional_cases::fieldValues())
        fields << QStringLiteral("--cw%1").arg(index, 2, 10, QLatin1Char('0')) << text;
    for (const conditional_cases::Case& c : conditional_cases::cases()) {
        const QString path = writeTemplate(c.templateText);
        const ProcessRun run = render(fields + QStringList{QStringLiteral("--today"), QStringLiteral("2026-12-16"), path});
        EXPECT_EQ(run.exitCode, 0) << c.name;
        // replyWithLineFeeds is set just for the cases whose reply differs here; a null there
        // means that `reply` holds as it is.
        EXPECT_EQ(run.out.toStdString(), c.replyWithLineFeeds ? c.replyWithLineFeeds : c.reply) << c.name;
    }
}

// With the rules on, cw05 holds 1500 + 800 = 2,300 and the first branch is taken; with --raw it is
// empty and $else$ applies. The comparison with 1500 holds in both runs, so the comma that tidying
// adds to cw03 does not affect it.
TEST_F(RenderProcess, BlocksCompareTheAmountsAsTidiedUnlessRaw)
{
    // The total is computed only when the amount rules run.
    const QString path = writeTemplate("$if cw05$\r\n合計 $cw05$円\r\n$else$\r\n合計なし\r\n$endif$\r\n"
                                       "$if cw03=1500$一致$endif$");
    const QStringList fields = {"--cw03", "1500", "--cw04", "800"};
    EXPECT_EQ(render(fields + QStringList{path}).out.toStdString(), "合計 2,300円\n一致\n");
    EXPECT_EQ(render(QStringList{"--raw"} + fields + QStringList{path}).out.toStdString(), "合計なし\n一致\n");
}
