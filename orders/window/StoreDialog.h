#pragma once
// 保存先: where the orders are kept. この PC keeps them in the file in the
// user's data folder; 共有データベース on a PostgreSQL server, named by its
// host, port, database, user and TLS mode, or by a libpq service name, with the
// name the others see beside an order this user works on. No password is
// asked here: libpq's own sources supply it, or the window asks when it
// connects.

#include "settings/OrdersStoreSettings.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace larkpost::orders {

class StoreDialog : public QDialog {
    Q_OBJECT

public:
    StoreDialog(const std::optional<SharedStoreAddress>& current, QWidget* parent = nullptr);

    // None: この PC.
    std::optional<SharedStoreAddress> chosen() const;

    void accept() override;

private:
    void showChoice();

    QRadioButton* local_ = nullptr;
    QRadioButton* shared_ = nullptr;
    QLineEdit* host_ = nullptr;
    QSpinBox* port_ = nullptr;
    QLineEdit* database_ = nullptr;
    QLineEdit* user_ = nullptr;
    QComboBox* sslMode_ = nullptr;
    QLineEdit* service_ = nullptr;
    QLineEdit* staffName_ = nullptr;
    QLabel* problem_ = nullptr;
    QWidget* server_ = nullptr;
};

} // namespace larkpost::orders
