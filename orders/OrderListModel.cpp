#include "orders/OrderListModel.h"

#include "orders/OrdersDatabase.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <limits>

namespace larkpost::orders {
namespace {

// "1,500" sorts as 1500; a text that is no number goes last.
double amountOrder(const QString& text)
{
    bool isNumber = false;
    const double amount = QString(text).remove(u',').trimmed().toDouble(&isNumber);
    return isNumber ? amount : std::numeric_limits<double>::infinity();
}

bool isAmount(int column)
{
    return column >= OrderListModel::Price && column <= OrderListModel::Total;
}

} // namespace

OrderListModel::OrderListModel(OrdersDatabase& database, const Sheet& sheet, QObject* parent)
    : QAbstractTableModel(parent)
    , database_(database)
    , sheet_(sheet)
{
}

Result<void> OrderListModel::refresh()
{
    beginResetModel();
    rows_.clear();
    Result<void> read;
    if (database_.isAvailable()) {
        QSqlQuery query(database_.connection());
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral("SELECT o.cw01, o.cw02, o.cw03, o.cw04, o.cw05, COALESCE(s.name, ''),"
                                       " COALESCE(o.last_reply_at, ''), o.id"
                                       " FROM orders o LEFT JOIN stages s ON s.id = o.stage_id ORDER BY o.id"))) {
            read = Failure{query.lastError().text()};
        } else {
            while (query.next()) {
                Row row;
                for (int column = Bidder; column <= Total; ++column)
                    row.stored[column + 1] = query.value(column).toString();
                row.stage = query.value(StageReached).toString();
                row.lastReplyAt = query.value(LastReply).toString();
                // The time of the last reply in the user's time zone.
                if (!row.lastReplyAt.isEmpty())
                    row.lastReplyShown = QDateTime::fromString(row.lastReplyAt, Qt::ISODate)
                                             .toLocalTime()
                                             .toString(QStringLiteral("yyyy-MM-dd HH:mm"));
                row.id = query.value(OrderId).toLongLong();
                tidy(row);
                rows_.push_back(std::move(row));
            }
            if (query.lastError().isValid()) {
                rows_.clear();
                read = Failure{query.lastError().text()};
            }
        }
    }
    endResetModel();
    return read;
}

void OrderListModel::tidy(Row& row) const
{
    const FieldTexts tidied = sheet_.tidied(row.stored);
    for (int column = Price; column <= Total; ++column) {
        row.amounts[column - Price] = tidied[column + 1];
        row.amountOrder[column - Price] = amountOrder(tidied[column + 1]);
    }
}

void OrderListModel::retidyAmounts()
{
    for (Row& row : rows_)
        tidy(row);
    if (!rows_.empty())
        emit dataChanged(index(0, Price), index(rowCount() - 1, Total));
}

qint64 OrderListModel::orderIdAt(int row) const
{
    return rows_[static_cast<std::size_t>(row)].id;
}

const QString& OrderListModel::text(const Row& row, int column) const
{
    switch (column) {
    case Bidder:
    case Item:
        return row.stored[column + 1];
    case Price:
    case ShippingFee:
    case Total:
        return row.amounts[column - Price];
    case StageReached:
        return row.stage;
    default:
        return row.lastReplyAt;
    }
}

bool OrderListModel::matches(int row, const QString& searched) const
{
    const Row& order = rows_[static_cast<std::size_t>(row)];
    return order.stored[1].contains(searched, Qt::CaseInsensitive)
        || order.stored[2].contains(searched, Qt::CaseInsensitive);
}

bool OrderListModel::lessThan(int left, int right, int column) const
{
    const Row& a = rows_[static_cast<std::size_t>(left)];
    const Row& b = rows_[static_cast<std::size_t>(right)];
    if (column == OrderId)
        return a.id < b.id;
    if (isAmount(column))
        return a.amountOrder[column - Price] < b.amountOrder[column - Price];
    return text(a, column) < text(b, column);
}

int OrderListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int OrderListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant OrderListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (column == OrderId)
            return row.id;
        if (column == LastReply && role == Qt::DisplayRole)
            return row.lastReplyShown;
        return text(row, column);
    case Qt::TextAlignmentRole:
        if (isAmount(column))
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case SortRole:
        if (column == OrderId)
            return row.id;
        if (isAmount(column))
            return row.amountOrder[column - Price];
        return text(row, column);
    default:
        return {};
    }
}

QVariant OrderListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const QString titles[ColumnCount] = {
        QStringLiteral("落札者"), QStringLiteral("商品名"), QStringLiteral("落札価格"), QStringLiteral("発送料金"),
        QStringLiteral("合計価格"), QStringLiteral("段階"), QStringLiteral("最後の返信"), QStringLiteral("番号")};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return titles[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

OrderSearchModel::OrderSearchModel(QObject* parent)
    : QSortFilterProxyModel(parent)
{
    setSortRole(OrderListModel::SortRole);
}

void OrderSearchModel::setSourceModel(QAbstractItemModel* source)
{
    list_ = qobject_cast<const OrderListModel*>(source);
    QSortFilterProxyModel::setSourceModel(source);
}

void OrderSearchModel::setSearchText(const QString& text)
{
    searchText_ = text;
    // The list is laid out afresh: reporting each stretch of hidden rows one by
    // one costs a view over 100,000 orders seconds a keystroke.
    invalidate();
}

bool OrderSearchModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (searchText_.isEmpty())
        return true;
    if (list_)
        return list_->matches(sourceRow, searchText_);
    return QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent);
}

bool OrderSearchModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    // The list compares its own rows: no value is made for a comparison.
    if (list_ && left.column() == right.column())
        return list_->lessThan(left.row(), right.row(), left.column());
    return QSortFilterProxyModel::lessThan(left, right);
}

} // namespace larkpost::orders
