#include "LarkpostApplication.h"

#include "Platform.h"

#include <exception>

QString desktopEntryId()
{
    return QStringLiteral(LARKPOST_APP_ID);
}

LarkpostApplication::LarkpostApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool LarkpostApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& failure) {
        report(QString::fromUtf8(failure.what()));
    } catch (...) {
        report(QStringLiteral("Unknown error"));
    }
    return false;
}

void LarkpostApplication::report(const QString& description)
{
    qWarning("%s", qUtf8Printable(description));
    if (reporter_)
        reporter_->showError(activeWindow(), description);
}
