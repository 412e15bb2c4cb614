// Larkpost: replies to winning bidders of internet auctions.
#include "app/AfterFirstPaint.h"
#include "app/LarkpostApplication.h"
#include "app/LarkpostState.h"
#include "app/Larkpostmain.h"
#include "app/StartupCommandLine.h"
#include "platform/QtPlatform.h"
#include "resources/Resources.h"
#include "settings/SettingsLocation.h"

#include <memory>
#include <optional>
#include <vector>

namespace {

// Every answer of the command line (--help, --version, a usage error) comes
// before the window's application object exists, so that none needs a
// display. A start with at most a template named, as the desktop starts the
// program, has no question to answer and makes no extra application object.
std::optional<int> answerWithoutDisplay(int argc, char** argv)
{
    if (argc == 1 || (argc == 2 && argv[1][0] != '-'))
        return std::nullopt;
    std::vector<char*> arguments(argv, argv + argc);
    int count = argc;
    const QCoreApplication core(count, arguments.data());
    const larkpost::StartupCommandLine parsed = larkpost::parseStartupCommandLine(QCoreApplication::arguments());
    if (const auto* exit = std::get_if<larkpost::StartupExit>(&parsed))
        return larkpost::finishStartup(*exit);
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    if (const std::optional<int> exitCode = answerWithoutDisplay(argc, argv))
        return *exitCode;

    LarkpostApplication application(argc, argv);
    prepareApplication(application);
    QApplication::setApplicationVersion(QStringLiteral(LARKPOST_VERSION));
    // The desktop entry's name: the window's app id under Wayland, and how the
    // desktop ties the window to the menu entry and its icon.
    QGuiApplication::setDesktopFileName(desktopEntryId());

    const larkpost::StartupCommandLine parsed = larkpost::parseStartupCommandLine(QApplication::arguments());
    if (const auto* exit = std::get_if<larkpost::StartupExit>(&parsed))
        return larkpost::finishStartup(*exit);
    const QString templatePath = std::get<larkpost::StartRequest>(parsed).templatePath;

    larkpost::initResources();

    const larkpost::SettingsLocation settings = larkpost::settingsLocation();
    larkpost::QtPlatform platform;
    // A portable copy's dialogs start where Qt starts them; an installed one's
    // in the user's own folders, never in the system's program folder.
    if (!settings.besideProgram)
        platform.setFirstFolder(larkpost::userDocumentsFolder());
    application.setErrorReporter(&platform);

    // The unit's state outlives the window: the window's destruction writes
    // the template's file name from it into the settings.
    LarkpostState state;
    state.settingsBesideProgram = settings.besideProgram;
    auto LarkpostFrm = std::make_unique<TLarkpostFrm>(platform, state, settings.path);
    LarkpostFrm->show();
    // The icon is for the desktop's task list and title bar, not for the
    // window's own picture: decoding and handing over its four sizes waits
    // until the window has been painted.
    runAfterFirstPaint(*LarkpostFrm, [] { QApplication::setWindowIcon(larkpost::programIcon()); });
    if (!templatePath.isEmpty())
        LarkpostFrm->openTemplateFile(templatePath);
    const int result = QApplication::exec();
    LarkpostFrm.reset();
    application.setErrorReporter(nullptr);
    return result;
}
