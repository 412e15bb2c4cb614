#pragma once
// What reading gives back for a value that was written into a profile file:
// a line break would end the key's line and is written as a blank, the blanks
// around the value and one pair of matching quotation marks are dropped, and at
// most 2,047 bytes (counted in code page 932) are read.

#include "platform/Cp932.h"
#include "settings/ProfileFile.h"

#include <QString>

namespace larkpost::fuzz {

inline QString profileReadBack(QString value)
{
    value.replace(u'\r', u' ');
    value.replace(u'\n', u' ');
    qsizetype begin = 0;
    qsizetype end = value.size();
    auto blank = [&value](qsizetype i) { return value[i] == u' ' || value[i] == u'\t'; };
    while (begin < end && blank(begin))
        ++begin;
    while (end > begin && blank(end - 1))
        --end;
    QStringView view = QStringView(value).sliced(begin, end - begin);
    if (view.size() >= 2 && (view.front() == u'"' || view.front() == u'\'') && view.back() == view.front())
        view = view.sliced(1, view.size() - 2);
    return cp932::leftBytes(view, ProfileFile::MaxValueBytes).toString();
}

} // namespace larkpost::fuzz
