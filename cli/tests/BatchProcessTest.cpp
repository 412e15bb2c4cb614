// larkpost-render --csv run as a process: one reply file per row.
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using larkpost::testfiles::readBytes;
using larkpost::testfiles::writeBytes;

namespace {

// An exitCode of -1 stands for a process that crashed; it matches none of the codes 0, 1 and 2
// that the tests expect.
struct ProcessRun {
    int exitCode = -1;
    QByteArray err;
};

// GoogleTest makes a new fixture for each test, so every test has its own temporary folder. SetUp
// writes the template but neither the list nor the output folder: a test writes the list it needs,
// and the program has to make outDir itself.
class BatchProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        templatePath = dir.filePath("template.txt");
        writeBytes(templatePath, "$cw01$様 $cw02$ 合計$cw05$円 $cw06$\r\n");
        csvPath = dir.filePath("sales.csv");
        outDir = dir.filePath("out");
    }

    ProcessRun run(const QStringList& arguments)
    {
        QProcess process;
        process.start(QStringLiteral(LARKPOST_RENDER_PATH), arguments);
        process.waitForFinished(30000);
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardError()};
    }

    // Sorted by name, so that tests can compare whole lists. A folder that does not exist gives an
    // empty list, the same as an empty folder.
    QStringList outFiles() const { return QDir(outDir).entryList(QDir::Files, QDir::Name); }
    QByteArray outFile(const QString& name) const { return readBytes(QDir(outDir).filePath(name)); }

    // Taking the array by reference lets N be deduced from the list of cases. The cases share one
    // outDir that is not emptied in between, so a file left by one case also fails those after it.
    template <std::size_t N>
    void expectEachFailsWritingNothing(const QStringList (&cases)[N])
    {
        for (const QStringList& arguments : cases) {
            SCOPED_TRACE(arguments.join(' ').toStdString());
            const ProcessRun result = run(arguments);
            EXPECT_EQ(result.exitCode, 1);
            EXPECT_FALSE(result.err.isEmpty());
            EXPECT_TRUE(outFiles().isEmpty());
        }
    }

    QTemporaryDir dir;
    QString templatePath;
    QString csvPath;
    QString outDir;
};

} // namespace

// Row A-1 gives 1500 + 800 = 2,300, and its memo 10000 gains a comma. In the second identifier "/"
// becomes "_", and the leading dot then gets a "_" in front: "../A-2" ends as "_.._A-2.txt".
TEST_F(BatchProcess, WritesOneReplyPerRowWithTheAmountRules)
{
    writeBytes(csvPath, "注文番号,落札者名,商品名,落札価格,発送料金,メモ\n"
                        "A-1,山田,壺,1500,800,10000\n"
                        "../A-2,佐藤,\"皿, 大\",未定,500,x\n");
    const ProcessRun result = run({"--csv", csvPath, "--map", "cw06=メモ", "--out-dir", outDir, templatePath});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(outFiles(), (QStringList{"A-1.txt", "_.._A-2.txt"}));
    EXPECT_EQ(outFile("A-1.txt").toStdString(), "山田様 壺 合計2,300円 10,000\n");
    // Text in the price column stays as it is, and the total is not computed.
    EXPECT_EQ(outFile("_.._A-2.txt").toStdString(), "佐藤様 皿, 大 合計$cw05$円 x\n");
    // dir is the parent of outDir, where "../A-2" would have landed if it had been used as a path.
    EXPECT_TRUE(QDir(dir.path()).entryList({"A-2*"}, QDir::Files).isEmpty());
}

// A shipping of 0 takes the first branch and 1000 the $else$ branch, so no choice carries over
// from one row to the next. The empty memo of A-2 removes its whole block, and the marker lines
// leave no blank lines behind.
TEST_F(BatchProcess, EachRowSettlesTheBlocksByItsOwnValues)
{
    writeBytes(templatePath, "$cw01$様\r\n$if cw04=0$\r\n送料無料\r\n$else$\r\n送料$cw04$円\r\n$endif$\r\n"
                             "$if cw06$\r\n追跡: $cw06$\r\n$endif$\r\n以上\r\n");
    writeBytes(csvPath, "注文番号,落札者名,商品名,落札価格,発送料金,メモ\n"
                        "A-1,山田,壺,1500,0,TN-1\n"
                        "A-2,佐藤,皿,1500,1000,\n");
    const ProcessRun result = run({"--csv", csvPath, "--map", "cw06=メモ", "--out-dir", outDir, templatePath});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(outFile("A-1.txt").toStdString(), "山田様\n送料無料\n追跡: TN-1\n以上\n");
    EXPECT_EQ(outFile("A-2.txt").toStdString(), "佐藤様\n送料1,000円\n以上\n");
}

// Three ways to pick a column meet here: the title Label1 from the settings file finds 名前 for
// cw01, --map ties cw02 to 品, and --id names the files after 番号. The settings file starts with a
// UTF-8 byte order mark, which must not hide its first section.
TEST_F(BatchProcess, MapIdAndSettingsChooseTheColumns)
{
    writeBytes(csvPath, "番号,名前,品\n7,山田,壺\n");
    const QString settings = dir.filePath("larkpost.ini");
    writeBytes(settings, "\xEF\xBB\xBF[SetText]\r\nLabel1=名前\r\n");
    const ProcessRun result =
        run({"--csv", csvPath, "--settings", settings, "--map", "cw02=品", "--id", "番号", "--out-dir", outDir,
             templatePath});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(outFiles(), QStringList{"7.txt"});
    // Fields left empty keep their placeholders, as in the window.
    EXPECT_EQ(outFile("7.txt").toStdString(), "山田様 壺 合計$cw05$円 $cw06$\n");
}

TEST_F(BatchProcess, BadRowsAreReportedWithTheirLineAndTheOthersWritten)
{
    writeBytes(csvPath, "落札者名,商品名\n山田,壺\n\"二行\nの人\",皿,余分\n鈴木,椀\n");
    const ProcessRun result = run({"--csv", csvPath, "--out-dir", outDir, templatePath});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err.toStdString(),
              "larkpost-render: " + csvPath.toStdString()
                  + " line 3: the row holds 3 values where the header has 2\n");
    // Without 注文番号 each file is named after a digest of its row.
    EXPECT_EQ(outFiles().size(), 2);
}

TEST_F(BatchProcess, AUtf8ListWithADamagedByteNamesThatLineAndWritesTheOtherRows)
{
    QByteArray list = "注文番号,落札者名\n";
    for (int row = 2; row <= 9; ++row)
        list += QByteArray::number(row) + (row == 8 ? ",\xFF田\n" : ",山田\n");
    writeBytes(csvPath, list);
    const ProcessRun result = run({"--csv", csvPath, "--out-dir", outDir, templatePath});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err.toStdString(), "larkpost-render: " + csvPath.toStdString()
                                            + " line 8: bytes that are neither UTF-8 nor code page 932 text\n");
    EXPECT_EQ(outFiles().size(), 7);
    EXPECT_EQ(outFile("9.txt").toStdString(), "山田様 $cw02$ 合計$cw05$円 $cw06$\n");
}

// In order: no list, a mapped column that the header lacks, an identifier column that it lacks,
// and no template. The command lines are well formed, so the exit code is 1 and not 2.
TEST_F(BatchProcess, AMissingFileOrHeaderWritesNothing)
{
    writeBytes(csvPath, "落札者名,商品名\n山田,壺\n");
    const QStringList cases[] = {
        {"--csv", dir.filePath("missing.csv"), "--out-dir", outDir, templatePath},
        {"--csv", csvPath, "--map", "cw03=価格", "--out-dir", outDir, templatePath},
        {"--csv", csvPath, "--id", "注文番号", "--out-dir", outDir, templatePath},
        {"--csv", csvPath, "--out-dir", outDir, dir.filePath("missing.txt")},
    };
    expectEachFailsWritingNothing(cases);
}

TEST_F(BatchProcess, AListWithoutRowsOrAnOutputFolderThatCannotBeMadeFails)
{
    writeBytes(csvPath, "落札者名,商品名\n");
    // A plain file stands where the parent folder would have to be, so "file/out" cannot be
    // created.
    const QString blocker = dir.filePath("file");
    writeBytes(blocker, "x");
    writeBytes(dir.filePath("rows.csv"), "落札者名\n山田\n");
    const QStringList cases[] = {
        {"--csv", csvPath, "--out-dir", outDir, templatePath},
        {"--csv", dir.filePath("rows.csv"), "--out-dir", blocker + "/out", templatePath},
    };
    expectEachFailsWritingNothing(cases);
}

// No list is written in this test, yet the code is 2 and not 1: the arguments are refused before
// any file is opened. The --map cases pin down the field name: plain ASCII digits within the
// range, with no sign, space or full-width digit, followed by "=".
TEST_F(BatchProcess, UsageErrors)
{
    const QStringList cases[] = {
        {"--csv", csvPath, templatePath},
        {"--csv", csvPath, "--out-dir", outDir, "--map", "cw11=x", templatePath},
        {"--csv", csvPath, "--out-dir", outDir, "--map", "cw01", templatePath},
        {"--csv", csvPath, "--out-dir", outDir, "--map", "cw+3=x", templatePath},
        {"--csv", csvPath, "--out-dir", outDir, "--map", "cw 3=x", templatePath},
        {"--csv", csvPath, "--out-dir", outDir, "--map", "cw=x", templatePath},
        {"--csv", csvPath, "--out-dir", outDir, "--map", "cw００1=x", templatePath},
        {"--csv", csvPath, "--out-dir", outDir, "--cw01", "x", templatePath},
        {"--map", "cw01=x", templatePath},
    };
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        EXPECT_EQ(run(arguments).exitCode, 2);
    }
}

// 2026-12-18 is a Friday, so one business day later is Monday the 21st.
TEST_F(BatchProcess, EveryReplyOfABatchCountsItsDatesFromTheSameDay)
{
    writeBytes(templatePath, "$cw01$様 $date$ $bdate+1$\n");
    writeBytes(csvPath, "注文番号,落札者名\n1,山田\n2,佐藤\n");
    const ProcessRun result = run({"--csv", csvPath, "--today", "2026-12-18", "--out-dir", outDir, templatePath});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(outFile("1.txt").toStdString(), "山田様 12月18日(金) 12月21日(月)\n");
    EXPECT_EQ(outFile("2.txt").toStdString(), "佐藤様 12月18日(金) 12月21日(月)\n");
}

// In A-1 the time of day is dropped, 25 + 5 gives 30 December, and two business days after the
// 30th are 31 December and 4 January, past New Year's Day and a weekend. In A-2 the five days
// cross 29 February 2028 and end on 3 March. In A-3 Friday 1 May moves to the 8th, because the
// weekend and the holidays up to the 6th do not count.
TEST_F(BatchProcess, DatesCountFromEachRowsColumnsAndAmountsReadAsListed)
{
    writeBytes(templatePath, "$cw01$様 合計$cw05$円 期限$date(落札日)+5$ 発送$bdate(入金日)+2$ 控$date(cw06)-1$ "
                             "$date(支払日)$\n");
    // Yen signs, 円, commas and spaces around an amount are accepted in the list: "￥1,500" and 800円
    // add up to 2,300, " 2500 " and ¥500 to 3,000.
    writeBytes(csvPath, "注文番号,落札者名,落札価格,発送料金,落札日,入金日,メモ\n"
                        "A-1,山田,\"￥1,500\",800円,2026/12/25 21:04,2026-12-30,2027年1月1日\n"
                        "A-2,佐藤, 2500 ,¥500,2028年2月27日,,未定\n"
                        "A-3,鈴木,未定,500,2026/2/30,2026/5/1,\n");
    const ProcessRun result = run({"--csv", csvPath, "--map", "cw06=メモ", "--today", "2026-12-16", "--out-dir",
                                   outDir, templatePath});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(outFile("A-1.txt").toStdString(),
              "山田様 合計2,300円 期限12月30日(水) 発送1月4日(月) 控12月31日(木) $date(支払日)$\n");
    // An empty or unreadable column, or a field that is no date, stays as written.
    EXPECT_EQ(outFile("A-2.txt").toStdString(),
              "佐藤様 合計3,000円 期限3月3日(金) 発送$bdate(入金日)+2$ 控$date(cw06)-1$ $date(支払日)$\n");
    EXPECT_EQ(outFile("A-3.txt").toStdString(),
              "鈴木様 合計$cw05$円 期限$date(落札日)+5$ 発送5月8日(金) 控$date(cw06)-1$ $date(支払日)$\n");
}
