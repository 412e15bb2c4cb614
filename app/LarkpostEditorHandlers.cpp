// The main window's template editor commands: placeholder insertion and keys,
// highlighting, template files and the clipboard. Each handler hands the work
// to the editor room.
#include "Larkpostmain.h"

#include "EditCommands.h"
#include "Highlighting.h"
#include "PlaceholderInsertion.h"
#include "TemplateFiles.h"
#include "TemplateViewKeys.h"
#include "TypingColour.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QTextEdit>
#include <QToolButton>

using namespace larkpost;

void TLarkpostFrm::connectTemplateEditor()
{
    // The pop-up menu opens on a right click; its shortcuts, Tab and F10 are
    // taken by the view's key routes before the key preview sees the key.
    attachPopupMenu(*ui.RichEdit1, *ui.PopupMenu1);
    auto* keys = new TemplateViewKeys(*this, *ui.RichEdit1, *ui.PopupMenu1);
    connect(keys, &TemplateViewKeys::keyDown, this, [this](int key) { FormKeyDown(key); });
    new DefaultTypingColour(*ui.RichEdit1, state_.defaultTextColour);
    templateFiles_ = std::make_unique<TemplateFiles>(platform_, this, *ui.RichEdit1, state_.templateFileName,
                                                     state_.lastOpenPath, [this](const QString& text) {
                                                         larkpost::ShowTemplate(*ui.RichEdit1, text, templateColours());
                                                     });
}

const FileDialogSettings& TLarkpostFrm::OpenDialog1() const
{
    return templateFiles_->openDialog();
}

const FileDialogSettings& TLarkpostFrm::SaveDialog1() const
{
    return templateFiles_->saveDialog();
}

TemplateColours TLarkpostFrm::templateColours() const
{
    return {state_.defaultTextColour, state_.highlightColours};
}

EditCommands TLarkpostFrm::editCommands() const
{
    return {ui.CutBtn, ui.CopyBtn, ui.PasteBtn, ui.Cut1, ui.Copy1, ui.Paste1};
}

void TLarkpostFrm::cw01BtnClick()
{
    if (const auto* button = qobject_cast<const QToolButton*>(sender()))
        insertPlaceholder(*this, *ui.RichEdit1, button->objectName(), button->property("Tag").toInt(),
                          templateColours());
}

void TLarkpostFrm::DateItemClick()
{
    if (const auto* item = qobject_cast<const QAction*>(sender()))
        insertDatePlaceholder(*ui.RichEdit1, item->data().toString(), state_.defaultTextColour);
}

void TLarkpostFrm::FormKeyDown(int key)
{
    clickInsertButtonForKey(*this, *ui.RichEdit1, key);
}

void TLarkpostFrm::HighlightTemplate()
{
    larkpost::HighlightTemplate(*ui.RichEdit1, templateColours());
}

void TLarkpostFrm::ReflashBtnClick()
{
    HighlightTemplate();
}

void TLarkpostFrm::RichEdit1SelectionChange()
{
    UpdateEditCommands(editCommands(), ui.RichEdit1, *ui.RichEdit1);
    applyTypingColour(*ui.RichEdit1, state_.defaultTextColour);
}

void TLarkpostFrm::PopupMenu1Popup()
{
    UpdateEditCommands(editCommands(), ui.PopupMenu1, *ui.RichEdit1);
}

void TLarkpostFrm::CutBtnClick()
{
    cutSelection(focusWidget());
}

void TLarkpostFrm::CopyBtnClick()
{
    copySelection(focusWidget());
}

void TLarkpostFrm::PasteBtnClick()
{
    pasteClipboard(focusWidget(), [this] { HighlightTemplate(); });
}

void TLarkpostFrm::AllCopyBtnClick()
{
    copyAll(*ui.RichEdit2);
    recordSentReply();
}

void TLarkpostFrm::NewBtnClick()
{
    templateFiles_->newTemplate();
}

void TLarkpostFrm::OpenBtnClick()
{
    templateFiles_->openTemplate();
}

void TLarkpostFrm::openTemplateFile(const QString& path)
{
    // The current template file name is a full path, whatever the command line gave.
    templateFiles_->loadTemplate(QFileInfo(path).absoluteFilePath());
}

void TLarkpostFrm::SaveBtnClick()
{
    templateFiles_->saveTemplate();
}

void TLarkpostFrm::FormCloseQuery(bool& canClose)
{
    canClose = templateFiles_->QuerySaveChanges();
}
