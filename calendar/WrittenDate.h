#pragma once
// A day as sales lists and sellers write it: 2026/12/16, 2026-12-16 or
// 2026年12月16日, months and days with or without a leading zero, an optional
// time after it (ignored: the date written is the date, no time zone
// applies) and blanks around it. Anything else, or a day that does not exist
// (2026/2/30), is no date.

#include <QDate>
#include <QStringView>
#include <optional>

namespace larkpost {

std::optional<QDate> readWrittenDate(QStringView text);

} // namespace larkpost
