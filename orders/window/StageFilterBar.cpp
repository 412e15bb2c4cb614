/*
 * Keeps a row of checkable buttons in step with one current filter. Each refresh of the counts
 * throws the buttons away and builds new ones, so the choice lives in filter_ and not in the
 * buttons. A click or choose() sets filter_ and emits filterChosen; a refresh emits nothing.
 */
#include "orders/window/StageFilterBar.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QToolButton>

namespace larkpost::orders {

StageFilterBar::StageFilterBar(QWidget* parent)
    : QWidget(parent)
    , layout_(new QHBoxLayout(this))
    , group_(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("StageFilters"));
    layout_->setContentsMargins(0, 0, 0, 0);
    group_->setExclusive(true);
    setCounts(0, {}, 0);
}

QToolButton* StageFilterBar::addButton(const QString& name, const Filter& filter)
{
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setCheckable(true);
    button->setAutoRaise(false);
    group_->addButton(button);
    layout_->addWidget(button);
    connect(button, &QToolButton::clicked, this, [this, filter] {
        filter_ = filter;
        emit filterChosen(filter_);
    });
    buttons_.emplace_back(button, filter);
    return button;
}

void StageFilterBar::setCounts(int due, const std::vector<StageCount>& counts, int all)
{
    for (const auto& [button, filter] : buttons_)
        delete button;
    buttons_.clear();
    // Deleting the buttons leaves the stretch in the layout; without this loop each refresh would
    // add another.
    while (QLayoutItem* item = layout_->takeAt(0))
        delete item;

    int overdue = 0;
    for (const StageCount& count : counts)
        overdue += count.overdue;
    const auto withOverdue = [](int late) {
        return late > 0 ? QStringLiteral("（▲期限切れ %1）").arg(late) : QString();
    };
    // Stages with 2 and 1 overdue and 5 orders due give "要対応 5（▲期限切れ 3）"; with none overdue the
    // bracket is left out.
    addButton(QStringLiteral("FilterDue"), {})->setText(QStringLiteral("要対応 %1%2").arg(due).arg(withOverdue(overdue)));
    // A filter without a stage (要対応 or すべて) always survives the refresh. One for a stage no longer
    // in counts falls back to the day's list below, so a caller has to read filter() again
    // afterwards.
    bool stageKept = !filter_.stageId;
    for (const StageCount& count : counts) {
        QToolButton* button = addButton(QStringLiteral("FilterStage%1").arg(count.stageId), {false, count.stageId});
        button->setText(QStringLiteral("%1 %2%3").arg(count.name).arg(count.all).arg(withOverdue(count.overdue)));
        stageKept = stageKept || filter_.stageId == count.stageId;
    }
    addButton(QStringLiteral("FilterAll"), {true, std::nullopt})->setText(QStringLiteral("すべて %1").arg(all));
    layout_->addStretch();
    if (!stageKept)
        filter_ = {};
    markChosen();
}

void StageFilterBar::choose(const Filter& filter)
{
    filter_ = filter;
    markChosen();
    emit filterChosen(filter_);
}

void StageFilterBar::markChosen()
{
    // setChecked() does not emit clicked, so marking the button cannot announce the filter a
    // second time.
    for (const auto& [button, filter] : buttons_)
        button->setChecked(filter == filter_);
}

} // namespace larkpost::orders
