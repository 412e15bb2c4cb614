#pragma once
// The order list as a table model: the order number, bidder, item, the
// amounts, the stage reached, the next stage with the day its reply is due,
// and when the last reply was sent, read from the orders file into memory once
// per refresh. The amounts are tidied by the sheet's rules when first shown or
// sorted, so the list shows and sorts them as selecting the order writes them
// into the fields. The day's list (what needs a reply, by due day) is made on
// each refresh from the same rows.
//
// A search model on top shows the day's list or every order, keeps the orders
// whose number, bidder or item holds the search text (width and case folded:
// "ＢＯＳＥ" finds "bose") and sorts by any column.

#include "calendar/BusinessCalendar.h"
#include "common/Result.h"
#include "orders/DayList.h"
#include "reply/Sheet.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QSet>
#include <QSortFilterProxyModel>
#include <functional>
#include <optional>
#include <vector>

namespace larkpost::orders {

class OrdersDatabase;

class OrderListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column {
        Identifier, Bidder, Item, Price, ShippingFee, Total, StageReached, NextStage, Due, LastReply, OrderId,
        ColumnCount
    };
    // What the list is sorted by: amounts as numbers, the due day by the day's
    // list's order, everything else as text.
    static constexpr int SortRole = Qt::UserRole;
    // Whether the order's next reply is overdue (bool).
    static constexpr int OverdueRole = Qt::UserRole + 1;
    // Before the day's mark in the due column of an overdue order.
    static QString overdueMark();   // "▲期限切れ"

    // Empty until the first refresh. `sheet` gives the amount rules; it must
    // outlive the model.
    OrderListModel(OrdersDatabase& database, const Sheet& sheet, QObject* parent = nullptr);

    // The days off the due days skip, and the day that is today (the clock
    // unless a test fixes it); they apply from the next refresh.
    void setCalendar(const BusinessCalendar& calendar) { calendar_ = calendar; }
    void setClock(std::function<QDate()> clock) { clock_ = std::move(clock); }
    QDate today() const { return clock_(); }

    // Reads the orders and the stages again (after an import or a recorded
    // reply) and makes the day's list. A failed read leaves the list empty
    // and says why.
    Result<void> refresh();
    // Tidies the amounts again, after the sheet's options changed.
    void retidyAmounts();
    // The orders with a reply that waits for the shared store's server: their
    // last reply shows as unsent.
    void setUnsent(const QSet<qint64>& orders);
    static QString unsentMark();   // "未送信"

    qint64 orderIdAt(int row) const;
    // The order is on the day's list (its next stage not replied, not
    // cancelled), at that stage when one is given.
    bool isDue(int row, std::optional<qint64> stageId = std::nullopt) const;
    // The order number, the bidder or the item holds `folded` (see fold()).
    bool matches(int row, const QString& folded) const;
    // Row `left` sorts before row `right` by `column`.
    bool lessThan(int left, int right, int column) const;
    // The orders on the day's list, per stage: all and overdue.
    const std::vector<StageCount>& dueCounts() const { return dayList_.counts; }
    int dueCount() const { return static_cast<int>(dayList_.orders.size()); }

    // The one query a refresh runs (for measuring it beside a plain model).
    static QString listQuery();

    // Width (compatibility form) and case folded, for the search.
    static QString fold(const QString& text);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Row {
        FieldTexts stored;              // fields 1 to 5 as stored
        QString identifier;
        QString stage;
        QString lastReplyAt;            // UTC, ISO 8601: sorts in time order
        QString lastReplyShown;         // local time
        qint64 id = 0;
        // Made when first needed: the amounts and the search text.
        mutable bool tidied = false;
        mutable QString amounts[3];     // fields 3 to 5 tidied
        mutable double amountOrder[3] = {};
        mutable std::optional<QString> folded;
        // From the day's list.
        int dueRank = -1;               // place on the day's list; -1: not on it
        qint64 nextStageId = 0;
        QString nextStage;
        QString dueShown;
        bool overdue = false;
    };
    void tidy(const Row& row) const;
    const Row& rowAt(int row) const { return rows_[static_cast<std::size_t>(row)]; }
    const QString& text(const Row& row, int column) const;

    OrdersDatabase& database_;
    const Sheet& sheet_;
    BusinessCalendar calendar_;
    std::function<QDate()> clock_ = [] { return QDate::currentDate(); };
    std::vector<Row> rows_;
    DayList dayList_;
    QSet<qint64> unsent_;
};

class OrderSearchModel : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit OrderSearchModel(QObject* parent = nullptr);
    void setSourceModel(QAbstractItemModel* source) override;
    // The rows still shown keep their selection; a hidden current row leaves
    // no current row.
    void setSearchText(const QString& text);
    // The day's list (at one stage, or all), or every order.
    void showDayList(std::optional<qint64> stageId = std::nullopt);
    void showEveryOrder();
    bool showsDayList() const { return dayList_; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    const OrderListModel* list_ = nullptr;
    QString searchText_;   // folded
    bool dayList_ = true;
    std::optional<qint64> stage_;
};

} // namespace larkpost::orders
