// The main window's settings (read at the first show, written at destruction),
// the field options dialog, and the about, help and mail commands.
#include "app/Larkpostmain.h"

#include "about/About.h"
#include "about/HelpAndMail.h"
#include "app/ChildWindowPlacement.h"
#include "app/LarkpostApplication.h"
#include "app/MainWindowBounds.h"
#include "app/SheetView.h"
#include "editor/TemplateEditor.h"
#include "orders/window/OrdersWindow.h"
#include "settings/DateSettingsFile.h"
#include "settings/OrdersStoreSettings.h"
#include "settings/OrdersWindowSettings.h"
#include "settings/ProfileFile.h"
#include "settings/TextSet.h"

#include <QCoreApplication>

using namespace larkpost;

void TLarkpostFrm::FormShow()
{
    // Without a settings file every start is a first start.
    const ProfileFile file = readProfileFileOrEmpty(settingsPath_);
    // Without a stored last-open path, an installed copy names no folder: its
    // open dialog starts where the platform starts dialogs given none.
    SettingsLoadResult loaded =
        readSettings(file, state_.settingsBesideProgram ? QCoreApplication::applicationFilePath() : QString());
    settings_ = std::move(loaded.values);
    settingsRead_ = loaded.extent;
    bounds_->apply(settings_.windowState, settings_.placement);
    // From here on the sheet holds the field options.
    sheetView_->setOptions(std::exchange(settings_.fieldOptions, {}));
    sheetView_->colourCaptions(settings_.highlightColours);
    editor_->setColours(templateColours());
    editor_->setLastOpenPath(settings_.lastOpen);
    // The "Date" section is only read: the window never writes it.
    const DateSettingsLoadResult dates = readDateSettings(file);
    dateSettings_ = dates.settings;
    storedOrdersWindowPlacement_ = readOrdersWindowPlacement(file);
    ordersStore_ = readOrdersStore(file);

    // A colour that did not convert: the window still opens with what was
    // read, and the report comes once it is on the screen. So does a day off
    // that does not read.
    for (const QString& error : {loaded.error, dates.error}) {
        if (!error.isEmpty())
            QMetaObject::invokeMethod(
                this, [this, message = error] { platform_.showError(this, message, applicationTitle()); },
                Qt::QueuedConnection);
    }
}

SettingsValues TLarkpostFrm::collectSettings() const
{
    SettingsValues values = settings_;
    values.windowState = bounds_->windowState();
    values.placement = bounds_->normalPlacement();
    values.lastOpen = lastOpenToWrite(editor_->currentFileName(), settings_.lastOpen);
    values.fieldOptions = sheetView_->sheet().options();
    return values;
}

void TLarkpostFrm::FormDestroy()
{
    // A window that never read its settings has nothing to keep.
    if (settingsPath_.isEmpty() || !shown_)
        return;
    const SettingsValues values = collectSettings();
    const Result<void> saved = updateSettingsFile(settingsPath_, [&](ProfileFile& file) {
        writeSettings(file, values, settingsRead_);
        // Only a run that opened the orders window gives the file its section.
        if (ordersWindow_)
            writeOrdersWindowPlacement(file, outerPlacement(*ordersWindow_));
        // Only a choice of store made in this run gives the file its section.
        if (ordersStoreChosen_)
            writeOrdersStore(file, ordersStore_);
    });
    if (!saved)
        platform_.showError(nullptr, saved.error(), applicationTitle());
}

void TLarkpostFrm::TextSetBtnClick()
{
    const auto edited = editFieldOptions(this, sheetView_->sheet().options());
    if (!edited)
        return;
    sheetView_->setOptions(*edited);
    if (ordersWindow_)
        ordersWindow_->sheetOptionsChanged();
}

void TLarkpostFrm::AboutBtnClick()
{
    showAboutBox(this, platform_);
}

void TLarkpostFrm::HelpBtnClick()
{
    openHelpFile(platform_, this);
}

void TLarkpostFrm::MailBtnClick()
{
    // A reply is recorded only when the mail program was started.
    if (replyMayGoOut() && startMailProgram(platform_, this))
        recordSentReply();
}
