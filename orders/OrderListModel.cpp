/*
 * Loads the orders with one query into rows held in memory, serves them to table views, and
 * filters and sorts them through a proxy model on top. refresh() rebuilds the rows and the day's
 * list inside one model reset, and data(), matches() and lessThan() answer from those rows
 * afterwards. Tidied amounts and folded search text are worked out at first need and cached in
 * mutable members of the row, so const readers can fill them. The proxy keeps a typed pointer to
 * the list and asks it by row number, which spares a QVariant for each filter test or comparison.
 */
#include "orders/OrderListModel.h"

#include "orders/OrdersDatabase.h"

#include <QDateTime>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <limits>

namespace larkpost::orders {
namespace {

// "1,500" sorts as 1500; a text that is no number goes last.
double amountOrder(const QString& text)
{
    // Only commas and outer spaces are taken out, so a text with a currency sign counts as no
    // number. Infinity is greater than any finite amount, and two such texts compare as equal.
    bool isNumber = false;
    const double amount = QString(text).remove(u',').trimmed().toDouble(&isNumber);
    return isNumber ? amount : std::numeric_limits<double>::infinity();
}

// Relies on Price, ShippingFee and Total standing side by side in Column. text(), lessThan() and
// data() subtract Price from the column to index the row's amounts, so a column put between them
// would break all three.
bool isAmount(int column)
{
    return column >= OrderListModel::Price && column <= OrderListModel::Total;
}

// The columns the query gives, in its order.
enum Selected { SIdentifier, SBidder, SItem, SPrice, SFee, STotal, SStage, SLastReply, SId, SStageId, SAuctionDay,
                SStageReachedAt, SCancelledAt };

} // namespace

QString OrderListModel::listQuery()
{
    // The selected columns must stay in the order of Selected, whose values are used as indexes.
    // The LEFT JOIN keeps orders that have no stage yet; an inner join would drop them from the
    // list.
    return QStringLiteral("SELECT o.identifier, o.cw01, o.cw02, o.cw03, o.cw04, o.cw05, COALESCE(s.name, ''),"
                          " COALESCE(o.last_reply_at, ''), o.id, o.stage_id, o.auction_date, o.stage_reached_at,"
                          " o.cancelled_at FROM orders o LEFT JOIN stages s ON s.id = o.stage_id ORDER BY o.id");
}

namespace {

QString shownDay(const QDate& day)
{
    // Japanese whatever the system's locale is, and built once for all rows. 3 May 2024 is shown
    // as 5月3日(金).
    static const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    return japanese.toString(day, QStringLiteral("M月d日(ddd)"));
}

} // namespace

QString OrderListModel::overdueMark()
{
    return QStringLiteral("▲期限切れ");
}

// Both sides of a search must pass through here: matches() folds the row's text, setSearchText()
// the typed text. Folding one side alone would miss matches.
QString OrderListModel::fold(const QString& text)
{
    return text.normalized(QString::NormalizationForm_KC).toCaseFolded();
}

OrderListModel::OrderListModel(OrdersDatabase& database, const Sheet& sheet, QObject* parent)
    : QAbstractTableModel(parent)
    , database_(database)
    , sheet_(sheet)
{
}

Result<void> OrderListModel::refresh()
{
    // There is no early return from here to endResetModel(): failures are kept in `read`, because
    // views must be told that the reset ended.
    beginResetModel();
    rows_.clear();
    dayList_ = {};
    Result<void> read;
    std::vector<OrderProgress> progress;
    if (database_.isAvailable()) {
        QSqlQuery query(database_.connection());
        query.setForwardOnly(true);
        if (!query.exec(listQuery())) {
            read = Failure{query.lastError().text()};
        } else {
            while (query.next()) {
                Row row;
                row.identifier = query.value(SIdentifier).toString();
                // Fields count from 1, so field 1 is read at SBidder and field 5 at SBidder + 4,
                // which is STotal.
                for (int field = 1; field <= 5; ++field)
                    row.stored[field] = query.value(SBidder + field - 1).toString();
                row.stage = query.value(SStage).toString();
                row.lastReplyAt = query.value(SLastReply).toString();
                // The time of the last reply in the user's time zone.
                if (!row.lastReplyAt.isEmpty())
                    row.lastReplyShown = QDateTime::fromString(row.lastReplyAt, Qt::ISODate)
                                             .toLocalTime()
                                             .toString(QStringLiteral("yyyy-MM-dd HH:mm"));
                row.id = query.value(SId).toLongLong();
                OrderProgress order;
                order.id = row.id;
                // Left unset for an order without a stage; a NULL turned into a number would read
                // as stage 0.
                if (const QVariant stage = query.value(SStageId); !stage.isNull())
                    order.stageId = stage.toLongLong();
                order.auctionDay = QDate::fromString(query.value(SAuctionDay).toString(), Qt::ISODate);
                if (const QVariant reached = query.value(SStageReachedAt); !reached.isNull())
                    order.stageReachedDay =
                        QDateTime::fromString(reached.toString(), Qt::ISODate).toLocalTime().date();
                order.cancelled = !query.value(SCancelledAt).isNull();
                // Both vectors grow together, so an index into `progress` is also the index of the
                // same order in `rows_`. The day's list below depends on this.
                progress.push_back(std::move(order));
                rows_.push_back(std::move(row));
            }
            // next() returns false at the end of the rows and on an error alike. Rows read before
            // an error are dropped, so that a part of the orders is not taken for all of them.
            if (query.lastError().isValid()) {
                rows_.clear();
                progress.clear();
                read = Failure{query.lastError().text()};
            }
        }
    }
    if (read && !rows_.empty()) {
        const Result<std::vector<Stage>> stages = database_.stages();
        if (!stages) {
            read = Failure{stages.error()};
        } else {
            dayList_ = makeDayList(progress, *stages, calendar_, clock_());
            for (std::size_t rank = 0; rank < dayList_.orders.size(); ++rank) {
                // `due.order` is an index into the orders and `due.stage` an index into `stages`,
                // neither is a database id. Orders that the day's list leaves out keep the rank of
                // -1 they were made with.
                const DueOrder& due = dayList_.orders[rank];
                Row& row = rows_[due.order];
                row.dueRank = static_cast<int>(rank);
                row.nextStageId = due.stageId;
                row.nextStage = (*stages)[due.stage].name;
                row.overdue = due.overdue;
                if (due.due.isValid())
                    row.dueShown = due.overdue ? QStringLiteral("%1 %2").arg(overdueMark(), shownDay(due.due))
                                               : shownDay(due.due);
            }
        }
    }
    endResetModel();
    return read;
}

void OrderListModel::tidy(const Row& row) const
{
    // The sheet gets the stored fields together, but only the amounts are kept: amounts[0] is
    // field 3 and amounts[2] is field 5. The sort number is made from the tidied text, so what is
    // shown and what is sorted agree.
    const FieldTexts tidied = sheet_.tidied(row.stored);
    for (int amount = 0; amount < 3; ++amount) {
        row.amounts[amount] = tidied[3 + amount];   // fields 3 to 5
        row.amountOrder[amount] = amountOrder(row.amounts[amount]);
    }
    row.tidied = true;
}

void OrderListModel::retidyAmounts()
{
    // Only the flag is cleared; text() tidies a row again when it is next asked for, so a change
    // of options does not cost a pass over rows nobody looks at.
    for (Row& row : rows_)
        row.tidied = false;
    if (!rows_.empty())
        emit dataChanged(index(0, Price), index(rowCount() - 1, Total));
}

qint64 OrderListModel::orderIdAt(int row) const
{
    return rowAt(row).id;
}

bool OrderListModel::isDue(int row, std::optional<qint64> stageId) const
{
    const Row& order = rowAt(row);
    return order.dueRank >= 0 && (!stageId || order.nextStageId == *stageId);
}

// The reference points into the row, or into its cache, and holds until refresh() replaces the
// rows. OrderId has no text here, so callers answer that column themselves before they call.
const QString& OrderListModel::text(const Row& row, int column) const
{
    switch (column) {
    case Identifier:
        return row.identifier;
    case Bidder:
        return row.stored[1];
    case Item:
        return row.stored[2];
    case Price:
    case ShippingFee:
    case Total:
        if (!row.tidied)
            tidy(row);
        return row.amounts[column - Price];
    case StageReached:
        return row.stage;
    case NextStage:
        return row.nextStage;
    case Due:
        return row.dueShown;
    default:
        return row.lastReplyAt;
    }
}

bool OrderListModel::matches(int row, const QString& folded) const
{
    const Row& order = rowAt(row);
    // The line breaks keep the three texts apart: number "A12" and bidder "34" are not found by
    // "1234". The text is cached until refresh() makes new rows, since none of its parts changes
    // before that.
    if (!order.folded)
        order.folded = fold(order.identifier + QChar(u'\n') + order.stored[1] + QChar(u'\n') + order.stored[2]);
    return order.folded->contains(folded);
}

bool OrderListModel::lessThan(int left, int right, int column) const
{
    const Row& a = rowAt(left);
    const Row& b = rowAt(right);
    if (column == OrderId)
        return a.id < b.id;
    if (column == Due) {
        // The day's list's order; the orders not on it last, by id.
        const auto rank = [](const Row& row) { return row.dueRank < 0 ? std::numeric_limits<int>::max() : row.dueRank; };
        return rank(a) != rank(b) ? rank(a) < rank(b) : a.id < b.id;
    }
    if (isAmount(column)) {
        // Called for their side effect: they tidy a row that was not tidied yet, and without that
        // its amountOrder would still be 0.
        text(a, column);
        text(b, column);
        return a.amountOrder[column - Price] < b.amountOrder[column - Price];
    }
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

QString OrderListModel::unsentMark()
{
    return QStringLiteral("未送信");
}

void OrderListModel::setUnsent(const QSet<qint64>& orders)
{
    // An unchanged set sends no signal, which spares views a repaint. Only the display role is
    // reported below, as the mark changes neither the stored time nor the sort order.
    if (orders == unsent_)
        return;
    unsent_ = orders;
    if (!rows_.empty())
        emit dataChanged(index(0, LastReply), index(rowCount() - 1, LastReply), {Qt::DisplayRole});
}

QVariant OrderListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Row& row = rowAt(index.row());
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (column == OrderId)
            return row.id;
        // Only the shown text is local time or the unsent mark. The edit and sort roles go on to
        // text() and give the stored UTC time.
        if (column == LastReply && role == Qt::DisplayRole)
            return unsent_.contains(row.id) ? unsentMark() : row.lastReplyShown;
        return text(row, column);
    case Qt::TextAlignmentRole:
        if (isAmount(column))
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case Qt::ToolTipRole:
        if (column == Item)
            return row.stored[2];
        return {};
    case OverdueRole:
        return row.overdue;
    case SortRole:
        if (column == OrderId)
            return row.id;
        if (column == Due)
            return row.dueRank;
        if (isAmount(column)) {
            text(row, column);
            return row.amountOrder[column - Price];
        }
        return text(row, column);
    default:
        return {};
    }
}

QVariant OrderListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const QString titles[ColumnCount] = {
        QStringLiteral("注文番号"), QStringLiteral("落札者"), QStringLiteral("商品名"), QStringLiteral("落札価格"),
        QStringLiteral("発送料金"), QStringLiteral("合計価格"), QStringLiteral("段階"), QStringLiteral("次の段階"),
        QStringLiteral("期限"), QStringLiteral("最後の返信"), QStringLiteral("番号")};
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
    // Set before the base class resets the proxy, because rows asked for during that reset already
    // go through filterAcceptsRow(). For a model of another type the pointer is null, and
    // filtering and comparing fall back to the base class.
    list_ = qobject_cast<const OrderListModel*>(source);
    QSortFilterProxyModel::setSourceModel(source);
}

void OrderSearchModel::setSearchText(const QString& text)
{
    searchText_ = OrderListModel::fold(text);
    // The list is laid out afresh: reporting each stretch of hidden rows one by
    // one costs a view over 100,000 orders seconds a keystroke.
    invalidate();
}

void OrderSearchModel::showDayList(std::optional<qint64> stageId)
{
    // Without a stage the whole day's list is shown. The search text is kept, so both filters
    // apply together.
    dayList_ = true;
    stage_ = stageId;
    invalidate();
}

void OrderSearchModel::showEveryOrder()
{
    dayList_ = false;
    stage_.reset();
    invalidate();
}

bool OrderSearchModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (!list_)
        return QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent);
    if (dayList_ && !list_->isDue(sourceRow, stage_))
        return false;
    return searchText_.isEmpty() || list_->matches(sourceRow, searchText_);
}

bool OrderSearchModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    // The list compares its own rows: no value is made for a comparison.
    if (list_ && left.column() == right.column())
        return list_->lessThan(left.row(), right.row(), left.column());
    return QSortFilterProxyModel::lessThan(left, right);
}

} // namespace larkpost::orders
