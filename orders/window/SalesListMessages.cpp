/*
 * Turns a problem found while reading or importing a sales list into one Japanese sentence for the
 * user. The problem's code picks the sentence, and the line number is put in front afterwards, so
 * the single cases never deal with it.
 */
#include "orders/window/SalesListMessages.h"

#include <QDir>

namespace larkpost::orders {
namespace {

// Gives the code page 932 name for everything but Utf8, so a problem marked Neither has to be
// sorted out before this is called.
QString encodingName(SalesListProblem::Encoding encoding)
{
    return encoding == SalesListProblem::Encoding::Utf8 ? QStringLiteral("UTF-8")
                                                        : QStringLiteral("シフト JIS (コードページ 932)");
}

// What is wrong, without the line.
QString what(const SalesListProblem& p)
{
    using Code = SalesListProblem::Code;
    const QString row = p.headerRow ? QStringLiteral("見出しの行に") : QStringLiteral("この行に");
    switch (p.code) {
    case Code::CannotOpen:
        return QStringLiteral("%1 を開けません。").arg(QDir::toNativeSeparators(p.text));
    case Code::CannotRead:
        return QStringLiteral("ファイルを読み取れません。");
    case Code::NoHeaderRow:
        return QStringLiteral("見出しの行がありません。");
    case Code::UnnamedColumn:
        return QStringLiteral("%1 列目に見出しがありません。").arg(p.count);
    case Code::RepeatedHeader:
        return QStringLiteral("見出し「%1」が二度あります。").arg(p.text);
    case Code::NotText:
        if (p.encoding == SalesListProblem::Encoding::Neither)
            return QStringLiteral("%1 UTF-8 でもシフト JIS (コードページ 932) でもないバイトがあります。").arg(row);
        return QStringLiteral("%1 %2 の文字として読めないバイトがあります。").arg(row, encodingName(p.encoding));
    case Code::ValueCount:
        return QStringLiteral("見出しは %1 列ですが、この行の値は %2 個です。").arg(p.expected).arg(p.count);
    case Code::MisplacedQuote:
        return QStringLiteral("引用符の位置が正しくありません。");
    case Code::UnclosedQuote:
        return QStringLiteral("引用符が閉じられていません。");
    // Here count holds megabytes, whereas UnnamedColumn keeps a column number in it and ValueCount
    // the number of values found.
    case Code::RowTooLong:
        return QStringLiteral("行が %1 MB を超えています（引用符の閉じ忘れではありませんか）。").arg(p.count);
    case Code::NoRows:
        return QStringLiteral("見出しの行だけで、注文がありません。");
    case Code::MissingColumn:
        return QStringLiteral("「%1」という見出しの列がありません。").arg(p.text);
    }
    return {};
}

} // namespace

QString japaneseText(const SalesListProblem& problem)
{
    const QString text = what(problem);
    return problem.line > 0 ? QStringLiteral("行 %1: %2").arg(problem.line).arg(text) : text;
}

QString japaneseText(const ImportProblem& problem)
{
    if (const auto* list = std::get_if<SalesListProblem>(&problem))
        return japaneseText(*list);
    // std::get throws for a type that is not held, so a further kind of ImportProblem needs its
    // own branch above.
    return std::get<Failure>(problem).reason;
}

} // namespace larkpost::orders
