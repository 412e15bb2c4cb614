#pragma once
// Why a sales list could not be read or imported: a code with its data, so
// that each front end words it in its own language (the command line in
// English, the window in Japanese) from the one reading.

#include <QString>

namespace larkpost::orders {

struct SalesListProblem {
    enum class Code {
        CannotOpen,       // text: the file's path; detail: the system's reason
        CannotRead,       // detail: the system's reason
        NoHeaderRow,
        UnnamedColumn,    // count: the column, from 1
        RepeatedHeader,   // text: the header
        NotText,          // encoding: what the file was read as
        ValueCount,       // count: the row's values; expected: the header's
        MisplacedQuote,
        UnclosedQuote,
        RowTooLong,       // count: the limit in MB
        NoRows,           // a header and nothing else
        MissingColumn,    // text: the header the mapping names
    };
    // NotText: Neither is a file that reads as UTF-8 up to a byte that is
    // neither UTF-8 nor code page 932.
    enum class Encoding { Utf8, Cp932, Neither };

    Code code = Code::CannotRead;
    qsizetype line = 0;        // 0: the problem concerns the whole file
    bool headerRow = false;    // the problem is in the header row
    Encoding encoding = Encoding::Utf8;
    qsizetype count = 0;
    qsizetype expected = 0;
    QString text{};
    QString detail{};
};

// "line 7: the row holds 9 values where the header has 8"
QString englishText(const SalesListProblem& problem);

} // namespace larkpost::orders
