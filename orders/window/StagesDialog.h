#pragma once
// Editing the stages: add, rename, remove, and bind each to its template file.

#include "Platform.h"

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
    void report(bool ok, const QString& error);

    OrdersDatabase& database_;
    Platform& platform_;
    QListWidget* list_ = nullptr;
};

} // namespace larkpost::orders
