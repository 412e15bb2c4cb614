#pragma once
// Editing the stages: add, rename, remove, bind each to its template file
// (one that exists) and give each its deadline.

#include "common/Result.h"
#include "platform/Platform.h"

#include <QDialog>

class QListWidget;

namespace larkpost::orders {

class OrdersDatabase;

class StagesDialog : public QDialog {
    Q_OBJECT

public:
    StagesDialog(OrdersDatabase& database, Platform& platform, QWidget* parent = nullptr);

private:
    void reload();
    std::optional<qint64> currentStage() const;
    void add();
    void rename();
    void remove();
    void chooseTemplate();
    void editDeadline();
    // Shows why a change failed, if it did, and the stages as they are now.
    template <typename T>
    void report(const Result<T>& change)
    {
        if (!change)
            platform_.showError(this, change.error());
        reload();
    }

    OrdersDatabase& database_;
    Platform& platform_;
    QListWidget* list_ = nullptr;
};

} // namespace larkpost::orders
