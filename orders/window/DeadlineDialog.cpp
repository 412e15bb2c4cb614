/*
 * Edits an optional deadline and puts it into words. The constructor fills the controls from the
 * given value, the check box enables or disables the other three, and deadline() builds a new
 * value from what they show. The two combo boxes carry their meaning by index alone, so the
 * constructor and deadline() must agree on the order of the items.
 */
#include "orders/window/DeadlineDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace larkpost::orders {

QString describeDeadline(const std::optional<Deadline>& deadline)
{
    if (!deadline)
        return QStringLiteral("期限なし");
    return QStringLiteral("%1 %2 %3")
        .arg(deadline->from == Deadline::From::AuctionDay ? QStringLiteral("落札日から")
                                                          : QStringLiteral("前の段階の返信から"))
        .arg(deadline->days)
        .arg(deadline->businessDays ? QStringLiteral("営業日後") : QStringLiteral("日後"));
}

DeadlineDialog::DeadlineDialog(const QString& stageName, const std::optional<Deadline>& deadline, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DeadlineDialog"));
    setWindowTitle(QStringLiteral("期限 - %1").arg(stageName));
    hasDeadline_ = new QCheckBox(QStringLiteral("期限あり"), this);
    hasDeadline_->setObjectName(QStringLiteral("HasDeadline"));
    from_ = new QComboBox(this);
    from_->setObjectName(QStringLiteral("DeadlineFrom"));
    // Index 0 is the auction day and index 1 the previous stage; setCurrentIndex below and
    // deadline() rely on this order.
    from_->addItems({QStringLiteral("落札日から"), QStringLiteral("前の段階の返信から")});
    days_ = new QSpinBox(this);
    days_->setObjectName(QStringLiteral("DeadlineDays"));
    // Set before setValue(): a spin box clamps to its range, and with the default maximum of 99 a
    // deadline of 120 days would be shown as 99.
    days_->setRange(0, Deadline::MaxDays);   // nothing else can be typed
    kind_ = new QComboBox(this);
    kind_->setObjectName(QStringLiteral("DeadlineKind"));
    kind_->addItems({QStringLiteral("日後"), QStringLiteral("営業日後")});

    // Without a deadline the disabled controls still hold 1 day after the auction day, which is
    // what the user gets on ticking the box.
    const Deadline shown = deadline.value_or(Deadline{1, false, Deadline::From::AuctionDay});
    hasDeadline_->setChecked(deadline.has_value());
    from_->setCurrentIndex(shown.from == Deadline::From::AuctionDay ? 0 : 1);
    days_->setValue(shown.days);
    kind_->setCurrentIndex(shown.businessDays ? 1 : 0);

    auto* row = new QHBoxLayout;
    row->addWidget(from_);
    row->addWidget(days_);
    row->addWidget(kind_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hasDeadline_);
    layout->addLayout(row);
    layout->addWidget(new QLabel(QStringLiteral("営業日は土日・祝日と設定の休業日を除いて数えます。"), this));
    layout->addWidget(buttons);
    const auto enable = [this](bool on) {
        // The casts give the braced list a single element type; a range-for cannot deduce one from
        // pointers to different classes.
        for (QWidget* control : {static_cast<QWidget*>(from_), static_cast<QWidget*>(days_),
                                 static_cast<QWidget*>(kind_)})
            control->setEnabled(on);
    };
    // Called once by hand, since toggled reports only later changes and setChecked() ran before
    // the connection was made.
    enable(hasDeadline_->isChecked());
    connect(hasDeadline_, &QCheckBox::toggled, this, enable);
}

std::optional<Deadline> DeadlineDialog::deadline() const
{
    // The other controls keep their values while disabled, so the check box alone decides. A
    // deadline of 0 days is a value of its own and not the same as none.
    if (!hasDeadline_->isChecked())
        return std::nullopt;
    return Deadline{days_->value(), kind_->currentIndex() == 1,
                    from_->currentIndex() == 0 ? Deadline::From::AuctionDay : Deadline::From::PreviousStage};
}

} // namespace larkpost::orders
