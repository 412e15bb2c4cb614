// The main window's settings (read at the first show, written at destruction),
// the field options dialog, and the about, help and mail commands.
#include "Larkpostmain.h"

#include "About.h"
#include "DateSettingsFile.h"
#include "ProfileFile.h"
#include "HelpAndMail.h"
#include "LarkpostApplication.h"
#include "MainWindowBounds.h"
#include "SheetOptions.h"

#include <QCoreApplication>

using namespace larkpost;

void TLarkpostFrm::FormShow()
{
    // Without a settings file every start is a first start.
    const ProfileFile file(settingsPath_);
    const SettingsLoadResult loaded = readSettings(file, QCoreApplication::applicationFilePath());
    const SettingsValues& stored = loaded.values;
    bounds_->apply(stored.windowState, stored.placement);
    state_.defaultTextColour = stored.defaultTextColour;
    state_.highlightColours = stored.highlightColours;
    setFieldTitles(ui, stored.titles);
    state_.lastOpenPath = stored.lastOpen;
    appendSavedStrings(ui, stored.savedStrings);
    colourCaptionLabels(ui, state_.highlightColours);
    setCommaFlags(ui, stored.commaFlags);
    settingsRead_ = loaded.extent;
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

void TLarkpostFrm::FormDestroy()
{
    // A window that never read its settings has nothing to keep.
    if (settingsPath_.isEmpty() || !shown_)
        return;
    const FieldOptions sheet = readFieldOptions(ui);
    SettingsValues values;
    values.windowState = bounds_->windowState();
    values.placement = bounds_->normalPlacement();
    values.defaultTextColour = state_.defaultTextColour;
    values.highlightColours = state_.highlightColours;
    values.titles = sheet.titles;
    values.lastOpen = lastOpenToWrite(state_.templateFileName, state_.lastOpenPath);
    values.savedStrings = sheet.savedStrings;
    values.commaFlags = sheet.commaFlags;

    QString error;
    if (!saveSettings(settingsPath_, values, settingsRead_, &error))
        platform_.showError(nullptr, error, applicationTitle());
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
