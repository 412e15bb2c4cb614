// Larkpost: replies to winning bidders of internet auctions.
#include "LarkpostApplication.h"
#include "LarkpostState.h"
#include "Larkpostmain.h"
#include "QtPlatform.h"
#include "Resources.h"
#include "SettingsLocation.h"

#include <memory>

int main(int argc, char** argv)
{
    LarkpostApplication application(argc, argv);
    prepareApplication(application);
    QApplication::setApplicationVersion(QStringLiteral(LARKPOST_VERSION));
    larkpost::initResources();
    QApplication::setWindowIcon(larkpost::programIcon());

    larkpost::QtPlatform platform;
    application.setErrorReporter(&platform);

    // The unit's state outlives the window: the window's destruction writes
    // the settings from it.
    LarkpostState state;
    auto LarkpostFrm = std::make_unique<TLarkpostFrm>(platform, state, larkpost::settingsFilePath());
    LarkpostFrm->show();
    const int result = QApplication::exec();
    LarkpostFrm.reset();
    application.setErrorReporter(nullptr);
    return result;
}
