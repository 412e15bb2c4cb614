#pragma once
// Which column of a sales list goes into which field, and which column names
// the order. A mapping belongs to one set of headers and is kept for it, so
// the next file from the same site maps itself.

#include "reply/ReplySheet.h"
#include "saleslist/ReadOnce.h"

#include <QString>
#include <QStringList>

namespace larkpost::orders {

struct FieldMapping {
    SheetArray<QString> headers;   // empty: no column
    int noteField = 0;    // a free field (6..10) filled with the order's own note; 0: none
    QString idHeader;     // empty: the whole row identifies the order
    QString dateHeader;   // the column holding the 落札日; empty: the day of the import

    friend bool operator==(const FieldMapping&, const FieldMapping&) = default;
};

// The header that names an order when the user chooses none.
QString defaultIdHeader();   // "注文番号"

// The headers that hold an order's 落札日, the most fitting first.
QStringList auctionDateHeaders();   // 落札日, 終了日時, 落札日時, 注文日

// Each field takes the column headed with its title; the order is named by
// the column headed 注文番号, when there is one; the 落札日 is read from the
// first of auctionDateHeaders() the list has.
FieldMapping mappingByTitles(const QStringList& headers, const FieldTitles& titles);

// The first header the mapping names that the file lacks, or an empty text.
QString missingHeader(const FieldMapping& mapping, const QStringList& headers);

// The mapping as column positions, for reading rows quickly.
struct ColumnPlan {
    SheetArray<qsizetype> columns;   // -1: no column
    qsizetype idColumn = -1;         // -1: the whole row
    qsizetype dateColumn = -1;       // -1: none
};
ColumnPlan planColumns(const FieldMapping& mapping, const QStringList& headers);

// The row's texts for the ten fields (before any amount rule).
FieldTexts fieldsOfRow(const ColumnPlan& plan, const QStringList& values);

// The fields that hold amounts (price, shipping fee, total): a column mapped
// to them is read as marketplaces write amounts.
constexpr int FirstAmountField = 3;
constexpr int LastAmountField = 5;

// Reads amounts with listedAmount(), once for each text.
class ListedAmounts : public ReadOnce<QString> {
public:
    ListedAmounts();
};

// fieldsOfRow() with the amounts read by listedAmount().
FieldTexts listedFieldsOfRow(const ColumnPlan& plan, const QStringList& values, ListedAmounts& amounts);
FieldTexts listedFieldsOfRow(const ColumnPlan& plan, const QStringList& values);

// The row's text in the date column (empty without one).
QString dateOfRow(const ColumnPlan& plan, const QStringList& values);

// The order's identifier: its value in the identifying column, or a digest of
// the whole row when there is no such column or the value is empty.
QString orderIdentifier(const ColumnPlan& plan, const QStringList& values);

} // namespace larkpost::orders
