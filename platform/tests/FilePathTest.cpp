/*
 * Checks that folderPart and namePart split a path without loss: in each row, folder followed by
 * name gives the path back.
 */
#include "platform/FilePath.h"

#include <gtest/gtest.h>

using namespace larkpost;

TEST(FilePath, FolderPartKeepsTheLastSeparator)
{
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
    };
    // No separator means an empty folder; a trailing one means an empty name. On Windows "C:a.txt"
    // is cut after the colon.
    const Case cases[] = {
        {"/home/u/t/a.txt", "/home/u/t/", "a.txt"},
        {"/a.txt", "/", "a.txt"},
        {"a.txt", "", "a.txt"},
        {"/home/u/", "/home/u/", ""},
        {"", "", ""},
#ifdef Q_OS_WIN
        {"C:\\t\\a.txt", "C:\\t\\", "a.txt"},
        {"C:a.txt", "C:", "a.txt"},
#else
        // "\" and ":" are ordinary characters of a file name here.
        {"C:\\t\\a.txt", "", "C:\\t\\a.txt"},
        {"/x/C:\\t\\a.txt", "/x/", "C:\\t\\a.txt"},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(folderPart(QString::fromUtf8(c.path)), QString::fromUtf8(c.folder));
        EXPECT_EQ(namePart(QString::fromUtf8(c.path)), QString::fromUtf8(c.name));
    }
}
