/*
 * Turns the chosen store into an OrdersDatabase, asking for a password when a trial connection
 * reports one missing or wrong. A local file needs no check; a shared store is checked in a loop
 * until the outcome no longer concerns the password or the user cancels. Typed passwords stay in
 * one hash for the whole process, read before the first check and updated after the last.
 */
#include "orders/window/StoreOpening.h"

#include "orders/OrdersDatabase.h"
#include "orders/SharedStoreConnection.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace larkpost::orders {
namespace {

// The passwords typed in this run, by the server they were typed for.
QHash<QString, QString>& typedPasswords()
{
    static QHash<QString, QString> passwords;
    return passwords;
}

// None: the user cancelled.
std::optional<QString> askPassword(QWidget* parent, const QString& message)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("StorePasswordDialog"));
    dialog.setWindowTitle(QStringLiteral("共有データベースのパスワード"));
    auto* text = new QLabel(message, &dialog);
    text->setWordWrap(true);
    auto* password = new QLineEdit(&dialog);
    password->setObjectName(QStringLiteral("StorePassword"));
    password->setEchoMode(QLineEdit::Password);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(text);
    layout->addWidget(password);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return password->text();
}

} // namespace

std::unique_ptr<OrdersDatabase> openOrdersStore(QWidget* parent, const std::optional<SharedStoreAddress>& shared,
                                                const QString& localPath)
{
    if (!shared)
        return std::make_unique<OrdersDatabase>(localPath.isEmpty() ? OrdersDatabase::defaultPath() : localPath);
    // The description is the key, so two addresses described alike share one remembered password.
    const QString key = describeSharedStore(*shared);
    QString password = typedPasswords().value(key);
    for (;;) {
        const ConnectionCheck check = checkSharedStore(*shared, password);
        using Outcome = ConnectionCheck::Outcome;
        // Another password would not help with the other outcomes, so they all end the loop; the
        // constructor below takes the address as it is.
        if (check.outcome != Outcome::NeedsPassword && check.outcome != Outcome::WrongPassword)
            break;
        const QString ask = check.outcome == Outcome::WrongPassword
            ? QStringLiteral("パスワードが違います。もう一度入れてください。\n%1").arg(check.message)
            : check.message;
        const std::optional<QString> typed = askPassword(parent, ask);
        // Cancelling still gives a store, built with an empty password; clearing it here also
        // makes the code below forget a password the server refused.
        if (!typed) {
            password.clear();
            break;
        }
        password = *typed;
    }
    if (password.isEmpty())
        typedPasswords().remove(key);
    else
        typedPasswords().insert(key, password);
    return std::make_unique<OrdersDatabase>(*shared, password);
}

void forgetTypedPasswords()
{
    typedPasswords().clear();
}

} // namespace larkpost::orders
