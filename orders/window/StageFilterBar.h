#pragma once
// The buttons above the order list: 要対応 (the day's list), one per stage
// with its count of orders due and overdue, and すべて (every order). One is
// chosen at a time; choosing one filters the list.

#include "orders/DayList.h"

#include <QWidget>
#include <optional>
#include <vector>

class QButtonGroup;
class QHBoxLayout;
class QToolButton;

namespace larkpost::orders {

class StageFilterBar : public QWidget {
    Q_OBJECT

public:
    // What the list shows.
    struct Filter {
        bool everyOrder = false;
        std::optional<qint64> stageId;   // the day's list at this stage only

        friend bool operator==(const Filter&, const Filter&) = default;
    };

    explicit StageFilterBar(QWidget* parent = nullptr);

    // The counts after a refresh; the chosen filter stays when its stage does.
    void setCounts(int due, const std::vector<StageCount>& counts, int all);
    const Filter& filter() const { return filter_; }
    void choose(const Filter& filter);

signals:
    void filterChosen(const Filter& filter);

private:
    QToolButton* addButton(const QString& name, const Filter& filter);
    void markChosen();

    QHBoxLayout* layout_ = nullptr;
    QButtonGroup* group_ = nullptr;
    std::vector<std::pair<QToolButton*, Filter>> buttons_;
    Filter filter_;
};

} // namespace larkpost::orders
