#pragma once
// Reading a sales list: a CSV or tab-separated file with a header row, in
// UTF-8 (with or without a byte order mark) or code page 932. Quoted values
// may hold separators, quotes and line breaks. The file is read in pieces, so
// a file of any size is read in bounded memory; each row is handed on as soon
// as it is complete, with the file's line where it starts (the header is on
// line 1).

#include "common/Result.h"
#include "saleslist/SalesListProblem.h"

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <functional>

namespace larkpost::orders {

struct SalesListSink {
    // The header row. Returning false stops the reading.
    std::function<bool(const QStringList& headers)> header;
    // A complete row with as many values as there are headers.
    std::function<bool(qsizetype line, const QStringList& values)> row;
    // A row that cannot be read (wrong number of values, bytes that are no
    // text), with its line; the reading goes on when this returns true.
    std::function<bool(const SalesListProblem& problem)> badRow;
    // How far the reading is; returning false cancels it.
    std::function<bool(qint64 bytesRead, qint64 totalBytes)> progress;
};

// How a reading that did not fail ended.
struct SalesListRead {
    enum class End { Done, Stopped, Cancelled };
    End end = End::Done;    // Stopped: by the sink; Cancelled: by `progress`
    qsizetype rows = 0;     // rows handed to the sink
};

// The longest row the reader keeps in memory; a longer one fails the file.
constexpr qint64 MaxRowBytes = 16 * 1024 * 1024;

template <typename T>
using SalesListResult = Result<T, SalesListProblem>;

// Reads from the device's start; the device must be able to seek (a file or
// a buffer), because the encoding is settled before the first row. A failure
// names the line it concerns, or none when it concerns the whole file.
SalesListResult<SalesListRead> readSalesList(QIODevice& device, const SalesListSink& sink);
SalesListResult<SalesListRead> readSalesListFile(const QString& path, const SalesListSink& sink);

// The header row, for choosing the mapping before an import; a file whose
// header no row follows fails (NoRows), as does one whose first row is bad.
SalesListResult<QStringList> readSalesListHeader(const QString& path);

} // namespace larkpost::orders
