#include "OrderListModel.h"

#include "OrdersDatabase.h"

#include <QDateTime>
#include <QSqlQuery>
#include <limits>

namespace larkpost::orders {

OrderListModel::OrderListModel(OrdersDatabase& database, QObject* parent)
    : QSqlQueryModel(parent)
    , database_(database)
{
    refresh();
}

void OrderListModel::refresh()
{
    if (!database_.isAvailable()) {
        clear();
        return;
    }
    QSqlQuery query(database_.connection());
    query.exec(QStringLiteral(
        "SELECT o.cw01, o.cw02, o.cw03, o.cw04, o.cw05, COALESCE(s.name, ''), COALESCE(o.last_reply_at, ''), o.id"
        " FROM orders o LEFT JOIN stages s ON s.id = o.stage_id ORDER BY o.id"));
    setQuery(std::move(query));
    // The search and the sorting see every order.
    while (canFetchMore())
        fetchMore();
    const QString titles[ColumnCount] = {
        QStringLiteral("落札者"), QStringLiteral("商品名"), QStringLiteral("落札価格"), QStringLiteral("発送料金"),
        QStringLiteral("合計価格"), QStringLiteral("段階"), QStringLiteral("最後の返信"), QStringLiteral("番号")};
    for (int column = 0; column < ColumnCount; ++column)
        setHeaderData(column, Qt::Horizontal, titles[column]);
}

qint64 OrderListModel::orderIdAt(int row) const
{
    return QSqlQueryModel::data(index(row, OrderId)).toLongLong();
}

void OrderListModel::setAmountRules(AmountRules rules)
{
    amountRules_ = std::move(rules);
    if (rowCount() > 0)
        emit dataChanged(index(0, Price), index(rowCount() - 1, Total));
}

QString OrderListModel::amountText(const QModelIndex& index) const
{
    if (!amountRules_)
        return QSqlQueryModel::data(index).toString();
    // Columns Bidder to Total hold fields 1 to 5.
    FieldTexts texts;
    for (int column = Bidder; column <= Total; ++column)
        texts[column + 1] = QSqlQueryModel::data(index.siblingAtColumn(column)).toString();
    return amountRules_(texts)[index.column() + 1];
}

QVariant OrderListModel::data(const QModelIndex& index, int role) const
{
    // The time of the last reply in the user's time zone; sorting keeps the
    // stored UTC text, which sorts in time order.
    if (role == Qt::DisplayRole && index.column() == LastReply) {
        const QString stored = QSqlQueryModel::data(index).toString();
        if (stored.isEmpty())
            return stored;
        return QDateTime::fromString(stored, Qt::ISODate).toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    }
    const bool amount = index.column() >= Price && index.column() <= Total;
    if (amount && (role == Qt::DisplayRole || role == Qt::EditRole))
        return amountText(index);
    if (amount && role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role == SortRole) {
        if (index.column() == OrderId)
            return QSqlQueryModel::data(index).toLongLong();
        if (!amount)
            return QSqlQueryModel::data(index).toString();
        const QString text = amountText(index);
        // "1,500" sorts as 1500; a text that is no number goes last.
        bool isNumber = false;
        const double value = QString(text).remove(u',').trimmed().toDouble(&isNumber);
        return isNumber ? value : std::numeric_limits<double>::infinity();
    }
    return QSqlQueryModel::data(index, role);
}

OrderSearchModel::OrderSearchModel(QObject* parent)
    : QSortFilterProxyModel(parent)
{
    setSortRole(OrderListModel::SortRole);
}

void OrderSearchModel::setSearchText(const QString& text)
{
    searchText_ = text;
    invalidateFilter();
}

bool OrderSearchModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (searchText_.isEmpty())
        return true;
    for (const int column : {OrderListModel::Bidder, OrderListModel::Item}) {
        const QString text = sourceModel()->index(sourceRow, column, sourceParent).data(Qt::EditRole).toString();
        if (text.contains(searchText_, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace larkpost::orders
