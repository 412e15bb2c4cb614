#pragma once
// Reading and writing whole files in tests, shared by every test binary.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

namespace larkpost::testfiles {

inline QByteArray readBytes(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

} // namespace larkpost::testfiles
