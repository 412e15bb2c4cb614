// The main window's part of the template editor: the editor object built over
// the window's controls, and the toolbar's file and refresh commands handed
// to it. The editor wires the view, its pop-up menu, the clipboard commands
// and the insert buttons itself.
#include "app/Larkpostmain.h"

#include "app/SheetView.h"
#include "editor/EditCommands.h"
#include "editor/TemplateEditor.h"

#include <QAction>
#include <QFileInfo>
#include <QToolButton>

using namespace larkpost;

void TLarkpostFrm::connectTemplateEditor()
{
    TemplateEditorControls controls;
    controls.window = this;
    controls.view = ui.RichEdit1;
    controls.popupMenu = ui.PopupMenu1;
    controls.commands = {ui.CutBtn, ui.CopyBtn, ui.PasteBtn, ui.Cut1, ui.Copy1, ui.Paste1};
    controls.insertButtons = {ui.insertButtons.begin(), ui.insertButtons.end()};
    controls.dateItems = {ui.dateItems.begin(), ui.dateItems.end()};
    controls.conditionItem = ui.Condition1;
    controls.fieldTitles = [this] { return sheetView_->sheet().titles(); };
    editor_ = new TemplateEditor(platform_, controls);
    editor_->setColours(templateColours());
}

TemplateColours TLarkpostFrm::templateColours() const
{
    return {settings_.defaultTextColour, settings_.highlightColours};
}

const FileDialogSettings& TLarkpostFrm::OpenDialog1() const
{
    return editor_->openDialog();
}

const FileDialogSettings& TLarkpostFrm::SaveDialog1() const
{
    return editor_->saveDialog();
}

void TLarkpostFrm::ReflashBtnClick()
{
    editor_->HighlightTemplate();
}

void TLarkpostFrm::AllCopyBtnClick()
{
    if (!replyMayGoOut())
        return;
    copyAll(*ui.RichEdit2);
    recordSentReply();
}

void TLarkpostFrm::NewBtnClick()
{
    editor_->newTemplate();
}

void TLarkpostFrm::OpenBtnClick()
{
    editor_->openTemplate();
}

void TLarkpostFrm::openTemplateFile(const QString& path)
{
    // The current template file name is a full path, whatever the command line gave.
    editor_->loadTemplate(QFileInfo(path).absoluteFilePath());
}

void TLarkpostFrm::SaveBtnClick()
{
    editor_->saveTemplate();
}

void TLarkpostFrm::FormCloseQuery(bool& canClose)
{
    canClose = editor_->QuerySaveChanges();
}
