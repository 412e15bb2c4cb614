/*
 * Words a sales list problem as a single English message. englishText() gets the wording from
 * what(), which chooses by code and reads just the members that code needs, and then puts the line
 * in front if there is one.
 */
#include "saleslist/SalesListProblem.h"

namespace larkpost::orders {
namespace {

QString encodingName(SalesListProblem::Encoding encoding)
{
    switch (encoding) {
    case SalesListProblem::Encoding::Utf8:
        return QStringLiteral("UTF-8");
    case SalesListProblem::Encoding::Cp932:
        return QStringLiteral("code page 932");
    case SalesListProblem::Encoding::Neither:
        break;
    }
    return QStringLiteral("neither UTF-8 nor code page 932");
}

// What is wrong, without the line.
QString what(const SalesListProblem& p)
{
    using Code = SalesListProblem::Code;
    const QString row = p.headerRow ? QStringLiteral("the header row holds ") : QStringLiteral("the row holds ");
    switch (p.code) {
    case Code::CannotOpen:
        // Both texts go in with one arg() call, so a path that itself contains "%2" is not filled
        // in by the second.
        return QStringLiteral("cannot read %1: %2").arg(p.text, p.detail);
    case Code::CannotRead:
        return p.detail;
    case Code::NoHeaderRow:
        return QStringLiteral("the file has no header row");
    case Code::UnnamedColumn:
        return QStringLiteral("column %1 has no header").arg(p.count);
    case Code::RepeatedHeader:
        return QStringLiteral("the header \"%1\" appears twice").arg(p.text);
    case Code::NotText:
        if (p.encoding == SalesListProblem::Encoding::Neither && !p.headerRow)
            return QStringLiteral("bytes that are neither UTF-8 nor code page 932 text");
        // The name for Neither already carries its negation, so "not " is added for the other
        // encodings only: "the row holds bytes that are not UTF-8 text".
        return row + QStringLiteral("bytes that are %1 text")
                         .arg(p.encoding == SalesListProblem::Encoding::Neither
                                  ? encodingName(p.encoding)
                                  : QStringLiteral("not ") + encodingName(p.encoding));
    case Code::ValueCount:
        return row + QStringLiteral("%1 values where the header has %2").arg(p.count).arg(p.expected);
    case Code::MisplacedQuote:
        return row + QStringLiteral("a misplaced quote");
    case Code::UnclosedQuote:
        return QStringLiteral("a quoted value is not closed");
    case Code::RowTooLong:
        // The count is in megabytes here, already divided by the reader.
        return QStringLiteral("the row is longer than %1 MB (an unclosed quote?)").arg(p.count);
    case Code::NoRows:
        return QStringLiteral("the file holds a header but no rows");
    case Code::MissingColumn:
        return QStringLiteral("the file has no column headed \"%1\"").arg(p.text);
    }
    // Reached only by a code without a case above; with no default label, compilers can warn when
    // a new code is left out.
    return {};
}

} // namespace

QString englishText(const SalesListProblem& problem)
{
    const QString text = what(problem);
    return problem.line > 0 ? QStringLiteral("line %1: %2").arg(problem.line).arg(text) : text;
}

} // namespace larkpost::orders
