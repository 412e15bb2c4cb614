// The manual pages stay in step with the programs: every option that --help
// lists has its entry in each page's option list (English and Japanese), and
// no page describes an option the program does not take.
#include "tests/support/TestFiles.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>
#include <cctype>
#include <ostream>
#include <string>

namespace {

using OptionNames = QSet<QString>;

// "-h", "--help", "--settings" ... in a line of option names.
OptionNames optionNamesIn(const QString& line)
{
    static const QRegularExpression name(QStringLiteral(R"((?:^|[\s,"])(--?[A-Za-z0-9?][\w-]*))"));
    OptionNames names;
    for (const QRegularExpressionMatch& match : name.globalMatch(line))
        names.insert(match.captured(1));
    return names;
}

// The options of the help text: the lines of its "Options:" block that start
// with a dash after the two-blank indent (wrapped descriptions go deeper).
OptionNames optionsOfHelp(const QString& help)
{
    OptionNames names;
    bool inOptions = false;
    for (const QString& line : help.split(u'\n')) {
        if (line == u"Options:")
            inOptions = true;
        else if (!line.startsWith(u' '))
            inOptions = false;
        else if (inOptions && line.startsWith(u"  -"))
            names.unite(optionNamesIn(line.section(QStringLiteral("  "), 1, 1)));
    }
    return names;
}

// The options of a manual page: the tags (the line after .TP or .TQ) of its
// OPTIONS section, with the font changes and escaped hyphens read as text.
OptionNames optionsOfPage(const QString& page)
{
    static const QRegularExpression fontChange(QStringLiteral(R"(\\f[BIRP])"));
    OptionNames names;
    bool inOptions = false;
    bool tagFollows = false;
    for (QString line : page.split(u'\n')) {
        if (line.startsWith(u".SH ")) {
            const QString heading = line.mid(4).remove(u'"').trimmed();
            inOptions = heading == u"OPTIONS" || heading == u"オプション";
            continue;
        }
        if (!inOptions)
            continue;
        if (line == u".TP" || line == u".TQ") {
            tagFollows = true;
            continue;
        }
        if (tagFollows) {
            line.replace(QStringLiteral("\\-"), QStringLiteral("-")).remove(fontChange);
            // A macro (.B, .BR, .BI) is followed by the words it sets.
            names.unite(optionNamesIn(line.startsWith(u'.') ? line.section(u' ', 1) : line));
            tagFollows = false;
        }
    }
    return names;
}

QString helpOf(const QString& program)
{
    QProcess process;
    process.start(program, {QStringLiteral("--help")});
    EXPECT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0);
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

std::string listed(const OptionNames& names)
{
    QStringList sorted(names.begin(), names.end());
    sorted.sort();
    return sorted.join(u' ').toStdString();
}

struct ManualPage {
    const char* program;
    const char* page;   // below the manual pages' folder
};

void PrintTo(const ManualPage& manualPage, std::ostream* out)
{
    *out << manualPage.page;
}

class ManPageOptions : public ::testing::TestWithParam<ManualPage> {};

TEST_P(ManPageOptions, ListsExactlyTheOptionsOfHelp)
{
    const OptionNames help = optionsOfHelp(helpOf(QString::fromUtf8(GetParam().program)));
    ASSERT_TRUE(help.contains(QStringLiteral("--version"))) << listed(help);

    const QString pagePath = QStringLiteral(LARKPOST_MAN_DIR "/") + QString::fromUtf8(GetParam().page);
    const OptionNames page = optionsOfPage(QString::fromUtf8(larkpost::testfiles::readBytes(pagePath)));
    EXPECT_EQ(listed(OptionNames(help).subtract(page)), "") << "in --help, not in " << GetParam().page;
    EXPECT_EQ(listed(OptionNames(page).subtract(help)), "") << "in " << GetParam().page << ", not in --help";
}

INSTANTIATE_TEST_SUITE_P(EveryPage, ManPageOptions,
    ::testing::Values(ManualPage{LARKPOST_PATH, "larkpost.1"},
                      ManualPage{LARKPOST_PATH, "ja/larkpost.1"},
                      ManualPage{LARKPOST_RENDER_PATH, "larkpost-render.1"},
                      ManualPage{LARKPOST_RENDER_PATH, "ja/larkpost-render.1"},
                      ManualPage{LARKPOST_ORDERS_PATH, "larkpost-orders.1"},
                      ManualPage{LARKPOST_ORDERS_PATH, "ja/larkpost-orders.1"}),
    [](const ::testing::TestParamInfo<ManualPage>& instance) {
        std::string name = instance.param.page;   // "ja/larkpost-render.1" -> "ja_larkpost_render_1"
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(ManPageOptionsReading, FindsTheNamesOfBothSources)
{
    // A wrapped description that starts with a dash is no option.
    const QString help = QStringLiteral(
        "Usage: x [options]\n\nOptions:\n  -h, --help             Displays help.\n"
        "  --settings <FILE>      Take the titles\n                         - and flags.\n\n"
        "Arguments:\n  -   standard input\n");
    EXPECT_EQ(listed(optionsOfHelp(help)), "--help --settings -h");

    const QString page = QStringLiteral(
        ".SH DESCRIPTION\n.TP\n.B \\-\\-not\\-an\\-option\n.SH オプション\n.TP\n.BR \\-h \", \" \\-\\-help\n"
        "Print \\-\\-help.\n.TP\n.BI \\-\\-cw01 \" TEXT\"\n.TQ\n\\fB\\-\\-cw02\\fR \\fITEXT\\fR\nText.\n.SH FILES\n");
    EXPECT_EQ(listed(optionsOfPage(page)), "--cw01 --cw02 --help -h");
}

} // namespace
