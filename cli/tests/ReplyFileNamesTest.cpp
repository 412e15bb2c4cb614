// Reply file names never leave their folder and never repeat within a batch.
#include "cli/ReplyFileNames.h"

#include <gtest/gtest.h>

using namespace larkpost::cli;

TEST(ReplyFileNames, IdentifiersBecomeSafeFileNames)
{
    const std::pair<QString, QString> cases[] = {
        {"A-123", "A-123.txt"},
        {"注文 12", "注文 12.txt"},
        {"../../etc/passwd", "_.._.._etc_passwd.txt"},
        {"..", "_...txt"},
        {".hidden", "_.hidden.txt"},
        {"a\\b:c*d?e\"f<g>h|i\nj", "a_b_c_d_e_f_g_h_i_j.txt"},
        {"", "_.txt"},
        {"  ", "_.txt"},
    };
    for (const auto& [identifier, name] : cases)
        EXPECT_EQ(safeReplyFileName(identifier).toStdString(), name.toStdString()) << identifier.toStdString();

    // Long identifiers are cut to 200 bytes, never inside a character.
    const QString long_ = safeReplyFileName(QString(300, QChar(u'壺')));
    EXPECT_LE(long_.toUtf8().size(), 204);
    EXPECT_EQ(long_, QString(66, QChar(u'壺')) + ".txt");
    // A character outside the 16-bit range is kept whole or left out whole.
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");   // four bytes, two UTF-16 units
    EXPECT_EQ(safeReplyFileName(face.repeated(60)), face.repeated(50) + ".txt");
    EXPECT_EQ(safeReplyFileName("a" + face.repeated(60)), "a" + face.repeated(49) + ".txt");
}

TEST(ReplyFileNames, ARepeatedNameGetsANumber)
{
    ReplyFileNames names;
    EXPECT_EQ(names.nameFor("a/b"), "a_b.txt");
    EXPECT_EQ(names.nameFor("a_b"), "a_b-2.txt");
    EXPECT_EQ(names.nameFor("a:b"), "a_b-3.txt");
}
