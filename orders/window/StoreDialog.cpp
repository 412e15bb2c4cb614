/*
 * Lets the user choose between the orders file on this PC and a shared PostgreSQL database, and
 * collects the address of the latter. The constructor fills the fields from the current address,
 * and showChoice() enables them only while the shared store is chosen. accept() checks the address
 * and keeps the dialog open with a message when it cannot be used. The dialog neither connects nor
 * saves anything: chosen() hands the result to the caller, with an empty optional standing for
 * this PC.
 */
#include "orders/window/StoreDialog.h"

#include "orders/SharedStoreConnection.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace larkpost::orders {
namespace {

// The TLS modes offered; the first, empty, leaves libpq's default.
const char* const SslModes[] = {"", "disable", "prefer", "require", "verify-ca", "verify-full"};

// The object name lets the field be found from outside with findChild().
QLineEdit* lineEdit(QWidget* parent, const char* name, const QString& text)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

} // namespace

StoreDialog::StoreDialog(const std::optional<SharedStoreAddress>& current, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("StoreDialog"));
    setWindowTitle(QStringLiteral("保存先"));
    // Without a shared store in use the fields start from a default-constructed address.
    const SharedStoreAddress shown = current.value_or(SharedStoreAddress());

    local_ = new QRadioButton(QStringLiteral("この PC (注文の記録ファイル)"), this);
    local_->setObjectName(QStringLiteral("LocalStore"));
    shared_ = new QRadioButton(QStringLiteral("共有データベース (PostgreSQL)"), this);
    shared_->setObjectName(QStringLiteral("SharedStore"));
    (current ? shared_ : local_)->setChecked(true);

    server_ = new QWidget(this);
    host_ = lineEdit(server_, "StoreHost", shown.host);
    port_ = new QSpinBox(server_);
    port_->setObjectName(QStringLiteral("StorePort"));
    // Port 0 stands for "not given": as the range's minimum it is shown as the special text 既定
    // (5432), yet value() still returns 0.
    port_->setRange(0, 65535);
    port_->setSpecialValueText(QStringLiteral("既定 (5432)"));
    port_->setValue(shown.port);
    database_ = lineEdit(server_, "StoreDatabase", shown.database);
    user_ = lineEdit(server_, "StoreUser", shown.user);
    sslMode_ = new QComboBox(server_);
    sslMode_->setObjectName(QStringLiteral("StoreSslMode"));
    // The data holds the mode itself, because the first entry's caption differs from its empty
    // value; chosen() reads the data and not the caption.
    for (const char* mode : SslModes)
        sslMode_->addItem(*mode ? QString::fromLatin1(mode) : QStringLiteral("既定 (prefer)"), QString::fromLatin1(mode));
    // findData() gives -1 for a mode that is not offered, and the first entry is then selected.
    sslMode_->setCurrentIndex(std::max(0, sslMode_->findData(shown.sslMode)));
    service_ = lineEdit(server_, "StoreService", shown.service);
    service_->setPlaceholderText(QStringLiteral("pg_service.conf のサービス名 (使うときだけ)"));
    staffName_ = lineEdit(server_, "StoreStaffName", shown.staffName);
    // Shows the name that staffName() gives for an address without one, so the user sees what
    // leaving the field empty means.
    staffName_->setPlaceholderText(staffName(SharedStoreAddress()));

    auto* form = new QFormLayout(server_);
    form->addRow(QStringLiteral("サーバー:"), host_);
    form->addRow(QStringLiteral("ポート:"), port_);
    form->addRow(QStringLiteral("データベース:"), database_);
    form->addRow(QStringLiteral("ユーザー:"), user_);
    form->addRow(QStringLiteral("TLS (sslmode):"), sslMode_);
    form->addRow(QStringLiteral("サービス名:"), service_);
    form->addRow(QStringLiteral("ほかの人に見せる名前:"), staffName_);
    auto* note = new QLabel(QStringLiteral("パスワードはここには書きません。~/.pgpass か PGPASSWORD にあればそれを使い、"
                                           "なければ接続するときに尋ねます (この実行の間だけ覚えます)。"),
                            server_);
    note->setWordWrap(true);
    form->addRow(note);

    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("StoreProblem"));
    problem_->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(local_);
    layout->addWidget(shared_);
    layout->addWidget(server_);
    layout->addWidget(problem_);
    layout->addWidget(buttons);

    // Radio buttons with the same parent exclude each other, so choosing either one toggles
    // shared_ and one connection is enough.
    connect(shared_, &QRadioButton::toggled, this, &StoreDialog::showChoice);
    connect(buttons, &QDialogButtonBox::accepted, this, &StoreDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &StoreDialog::reject);
    // The initial choice was set before the signal was connected, so the fields are brought into
    // line with it here.
    showChoice();
}

void StoreDialog::showChoice()
{
    // Disabled fields keep their text, so switching to this PC and back loses nothing that was
    // typed.
    server_->setEnabled(shared_->isChecked());
    problem_->clear();
}

// Reads the fields as they stand, without checking them; only accept() does that.
std::optional<SharedStoreAddress> StoreDialog::chosen() const
{
    if (!shared_->isChecked())
        return std::nullopt;
    SharedStoreAddress address;
    address.host = host_->text().trimmed();
    address.port = port_->value();
    address.database = database_->text().trimmed();
    address.user = user_->text().trimmed();
    address.sslMode = sslMode_->currentData().toString();
    address.service = service_->text().trimmed();
    address.staffName = staffName_->text().trimmed();
    return address;
}

// Overrides the dialog's own accept(): returning before QDialog::accept() leaves the dialog open
// for correction. The choice of this PC has no address and passes straight through.
void StoreDialog::accept()
{
    const std::optional<SharedStoreAddress> address = chosen();
    if (address) {
        // Either a host or a service name is enough; the other fields may stay empty. The texts
        // are already trimmed, so one of blanks only counts as empty.
        if (address->host.isEmpty() && address->service.isEmpty()) {
            problem_->setText(QStringLiteral("サーバーかサービス名を入れてください。"));
            return;
        }
        // The same checks as an address given on the command line.
        if (!address->service.isEmpty()) {
            const Result<SharedStoreAddress> service =
                parseSharedStoreAddress(QStringLiteral("service=") + address->service);
            // Parsing without an error is not enough: the service name read back must equal the
            // one typed, or part of the text was taken as something else.
            if (!service || service->service != address->service) {
                problem_->setText(QStringLiteral("サービス名 %1 は使えません。").arg(address->service));
                return;
            }
        }
    }
    QDialog::accept();
}

} // namespace larkpost::orders
