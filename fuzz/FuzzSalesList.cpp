// The sales list reader behind importing orders and larkpost-render --csv.
//
// Input: any bytes, read as a sales list file.
//
// What must hold: reading ends (done, or failed with a line inside the file);
// the header has no empty or repeated name; every row handed on has as many
// values as the header; rows come in the order of their lines, each on a line
// of the file; a bad row is never also a row.

#include "saleslist/SalesList.h"

#include <QBuffer>
#include <QSet>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace larkpost::orders;

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "sales list: %s\n", what);
    std::abort();
}

// A failure says what is wrong, and "line N: " in front of it names a line of
// the file; without it the failure concerns the whole file.
bool namesALineInside(const QString& failure, qsizetype lines)
{
    if (failure.isEmpty())
        return false;
    if (!failure.startsWith(QStringLiteral("line ")))
        return true;
    bool isNumber = false;
    const qsizetype line = failure.mid(5, failure.indexOf(u':') - 5).toLongLong(&isNumber);
    return isNumber && line >= 1 && line <= lines;
}

qsizetype lineCount(const QByteArray& bytes)
{
    qsizetype lines = 1;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\r' || (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')))
            ++lines;
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype lines = lineCount(bytes);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);

    qsizetype columns = -1;
    qsizetype lastLine = 1;
    SalesListSink sink;
    sink.header = [&](const QStringList& headers) {
        QSet<QString> seen;
        for (const QString& header : headers) {
            if (header.trimmed().isEmpty() || seen.contains(header))
                fail("a header row with an empty or repeated name was taken");
            seen.insert(header);
        }
        columns = headers.size();
        return true;
    };
    auto checkLine = [&](qsizetype line) {
        if (columns < 0)
            fail("a row before the header");
        if (line <= lastLine || line > lines)
            fail("a row's line is out of order or outside the file");
        lastLine = line;
    };
    sink.row = [&](qsizetype line, const QStringList& values) {
        checkLine(line);
        if (values.size() != columns)
            fail("a row with the wrong number of values");
        return true;
    };
    sink.badRow = [&](const SalesListProblem& problem) {
        checkLine(problem.line);
        if (englishText(problem).isEmpty())
            fail("a bad row without a reason");
        return true;
    };
    const SalesListResult<SalesListRead> outcome = readSalesList(buffer, sink);
    if (!outcome && !namesALineInside(englishText(outcome.failure()), lines))
        fail("a failure without a message or with a line outside the file");
    return 0;
}
