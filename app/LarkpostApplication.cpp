/*
 * Sets the application's title, font and Qt texts, and guards event delivery: notify catches what
 * a handler throws, and report logs it and, once a reporter is set, shows it.
 */
#include "app/LarkpostApplication.h"

#include "platform/Platform.h"
#include "resources/Resources.h"

#include <QLibraryInfo>
#include <QTranslator>

#include <exception>

QString desktopEntryId()
{
    return QStringLiteral(LARKPOST_APP_ID);
}

void prepareApplication(QApplication& application)
{
    QApplication::setApplicationName(applicationTitle());
    QApplication::setFont(larkpost::programFont());

    const QString qtTexts = QStringLiteral("qtbase_ja");
    // The named translator marks the work as done, so a second call installs no duplicate; after a
    // failed load it is deleted, and a later call tries again.
    if (application.findChild<QTranslator*>(qtTexts))
        return;
    auto* translator = new QTranslator(&application);
    translator->setObjectName(qtTexts);
    if (translator->load(qtTexts, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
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
    // After a failure the event counts as unhandled and the event loop goes on.
    return false;
}

void LarkpostApplication::report(const QString& description)
{
    qWarning("%s", qUtf8Printable(description));
    if (reporter_)
        reporter_->showError(activeWindow(), description);
}
