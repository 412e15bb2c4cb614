// Larkpost: replies to winning bidders of internet auctions.
#include "AfterFirstPaint.h"
#include "LarkpostApplication.h"
#include "LarkpostState.h"
#include "Larkpostmain.h"
#include "QtPlatform.h"
#include "Resources.h"
#include "SettingsLocation.h"
#include "StartupCommandLine.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace {

// --help and --version are answered before the window's application object
// exists, so that they need no display. Anything else waits for that object,
// which first takes out Qt's own options (-platform, -style, ...).
std::optional<int> answerWithoutDisplay(int argc, char** argv)
{
    // Only --help and --version are answered here: a start with no option (a
    // template to open, as the desktop gives it) makes no extra application object.
    if (std::none_of(argv + 1, argv + argc, [](const char* argument) { return argument[0] == '-'; }))
        return std::nullopt;
    std::vector<char*> arguments(argv, argv + argc);
    int count = argc;
    const QCoreApplication core(count, arguments.data());
    const larkpost::StartupCommandLine parsed = larkpost::parseStartupCommandLine(QCoreApplication::arguments());
    if (const auto* exit = std::get_if<larkpost::StartupExit>(&parsed); exit && exit->exitCode == 0)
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

    larkpost::QtPlatform platform;
    application.setErrorReporter(&platform);

    // The unit's state outlives the window: the window's destruction writes
    // the template's file name from it into the settings.
    LarkpostState state;
    auto LarkpostFrm = std::make_unique<TLarkpostFrm>(platform, state, larkpost::settingsFilePath());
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
