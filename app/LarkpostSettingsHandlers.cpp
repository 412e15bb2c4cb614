// The main window's settings (read at the first show, written at destruction),
// the field options dialog, and the about, help and mail commands.
#include "Larkpostmain.h"

#include "About.h"
#include "ChildWindowPlacement.h"
#include "DateSettingsFile.h"
#include "ProfileFile.h"
#include "HelpAndMail.h"
#include "LarkpostApplication.h"
#include "MainWindowBounds.h"
#include "OrdersWindow.h"
#include "OrdersWindowSettings.h"
#include "SheetOptions.h"
#include "TemplateEditor.h"
#include "TextSet.h"

#include <QCoreApplication>

using namespace larkpost;

void TLarkpostFrm::FormShow()
{
    // Without a settings file every start is a first start.
    const ProfileFile file = readProfileFileOrEmpty(settingsPath_);
    SettingsLoadResult loaded = readSettings(file, QCoreApplication::applicationFilePath());
    settings_ = std::move(loaded.values);
    settingsRead_ = loaded.extent;
    bounds_->apply(settings_.windowState, settings_.placement);
    setFieldTitles(ui, settings_.fieldOptions.titles);
    appendSavedStrings(ui, settings_.fieldOptions.savedStrings);
    setCommaFlags(ui, settings_.fieldOptions.commaFlags);
    colourCaptionLabels(ui, settings_.highlightColours);
    editor_->setColours(templateColours());
    editor_->setLastOpenPath(settings_.lastOpen);
    // The "Date" section is only read: the window never writes it.
    const DateSettingsLoadResult dates = readDateSettings(file);
    dateSettings_ = dates.settings;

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
    values.fieldOptions = readFieldOptions(ui);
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
    });
    if (!saved)
        platform_.showError(nullptr, saved.error(), applicationTitle());
}

void TLarkpostFrm::TextSetBtnClick()
{
    if (const auto edited = editFieldOptions(this, readFieldOptions(ui)))
        applyFieldOptions(ui, *edited);
}

void TLarkpostFrm::AboutBtnClick()
{
    showAboutBox(this, platform_);
}

void TLarkpostFrm::HelpBtnClick()
{
    openHelpFile(platform_);
}

void TLarkpostFrm::MailBtnClick()
{
    // A reply is recorded only when the mail program was started.
    if (startMailProgram(platform_))
        recordSentReply();
}
