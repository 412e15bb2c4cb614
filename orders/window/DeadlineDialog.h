#pragma once
// A stage's deadline: none, or "N 日後" / "N 営業日後" (0 to 365) counted from
// the order's 落札日 or from the day the previous stage's reply was recorded.

#include "orders/Stage.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace larkpost::orders {

class DeadlineDialog : public QDialog {
    Q_OBJECT

public:
    DeadlineDialog(const QString& stageName, const std::optional<Deadline>& deadline, QWidget* parent = nullptr);
    std::optional<Deadline> deadline() const;

private:
    QCheckBox* hasDeadline_ = nullptr;
    QSpinBox* days_ = nullptr;
    QComboBox* kind_ = nullptr;   // 日後, 営業日後
    QComboBox* from_ = nullptr;   // 落札日から, 前の段階の返信から
};

// "落札日から 1 日後", "前の段階の返信から 2 営業日後", "期限なし".
QString describeDeadline(const std::optional<Deadline>& deadline);

} // namespace larkpost::orders
