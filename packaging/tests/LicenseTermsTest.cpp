// One set of terms: the LICENSE file, the package's copyright file made from
// it, the help's section on redistribution and the AppStream metadata all call
// Larkpost freeware (as the about box's "フリーソフトです。" does), never free
// (open-source) software.
#include "tests/support/TestFiles.h"

#include <QRegularExpression>
#include <QString>

#include <gtest/gtest.h>

namespace {

// The text as a reader sees it: tags, line breaks and the copyright file's
// indent taken out.
QString plain(const char* path)
{
    QString text = QString::fromUtf8(larkpost::testfiles::readBytes(QString::fromUtf8(path)));
    text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    text.remove(QRegularExpression(QStringLiteral("\\n ?")));
    return text;
}

TEST(LicenseTerms, EveryDocumentGivesTheSameFreewareTerms)
{
    const QString japaneseTerms = QStringLiteral(
        "Larkpost はフリーソフト（無料のソフト）です。このソフトとヘルプは、内容を変えずに無料で配布する限り、"
        "自由に転載・再配布できます。改変して配布する場合や、雑誌・CD-ROMなどに収録する場合は、配布元の指示に従ってください。");
    const QString englishTerms = QStringLiteral("Larkpost is freeware: it is given away free of charge.");
    for (const char* path : {LARKPOST_LICENSE_PATH, LARKPOST_COPYRIGHT_PATH}) {
        const QString terms = plain(path);
        EXPECT_TRUE(terms.contains(japaneseTerms)) << path;
        EXPECT_TRUE(terms.contains(englishTerms)) << path;
        EXPECT_FALSE(terms.contains(QStringLiteral("is free software"))) << path;
    }
    EXPECT_TRUE(plain(LARKPOST_HELP_PATH).contains(japaneseTerms));
    EXPECT_TRUE(plain(LARKPOST_METAINFO_PATH).contains(QStringLiteral("LicenseRef-proprietary")));
}

} // namespace
