/*
 * Wires a template view, its menu, toolbar and insert buttons to handlers that mostly pass the
 * work on to free functions for insertion, clipboard and colouring. Function keys and mouse clicks
 * meet at the insert buttons, so both insert through the same handler. The handlers share one set
 * of colours, read at the moment of use. Edits that can create new placeholders or block tokens as
 * plain text are followed by a highlighting pass, while caret moves only refresh the commands and
 * the typing colour.
 */
#include "editor/TemplateEditor.h"

#include "editor/ConditionDialog.h"
#include "editor/PlaceholderInsertion.h"
#include "editor/TemplateViewKeys.h"
#include "editor/TypingColour.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QTextEdit>

namespace larkpost {

// The window, view and pop-up menu are dereferenced here and must not be null; the single buttons
// and menu items may be.
TemplateEditor::TemplateEditor(Platform& platform, const TemplateEditorControls& controls)
    : QObject(controls.window),
      window_(*controls.window),
      view_(*controls.view),
      popupMenu_(*controls.popupMenu),
      commands_(controls.commands),
      insertButtons_(controls.insertButtons),
      fieldTitles_(controls.fieldTitles),
      files_(platform, controls.window, *controls.view,
             [this](const QString& text, const ProgressStep& progress) {
                 // Reads colours_ at each load, not at construction, so colours set later apply to
                 // the next template shown.
                 return ShowTemplate(view_, text, colours_, progress);
             })
{
    connectControls(controls);
}

void TemplateEditor::connectControls(const TemplateEditorControls& controls)
{
    // The pop-up menu opens on a right click; its shortcuts, Tab and F10 are
    // taken by the view's key routes before the key preview sees the key.
    attachPopupMenu(view_, popupMenu_);
    auto* keys = new TemplateViewKeys(window_, view_, popupMenu_);
    // The key preview: F1..F9 click their insert buttons; F10 is a window key.
    connect(keys, &TemplateViewKeys::keyDown, this,
            [this](int key) { clickInsertButton(insertKeyField(window_, view_, key)); });
    // These keys come with a field index already, so they skip insertKeyField and its focus check.
    connect(keys, &TemplateViewKeys::insertButtonKey, this, &TemplateEditor::clickInsertButton);
    new DefaultTypingColour(view_, colours_.defaultText);

    // A toolbar button and its menu item are one command.
    const auto connectCommand = [this](QAbstractButton* button, QAction* item, void (TemplateEditor::*handler)()) {
        if (button)
            connect(button, &QAbstractButton::clicked, this, handler);
        if (item)
            connect(item, &QAction::triggered, this, handler);
    };
    connectCommand(commands_.cutButton, commands_.cutItem, &TemplateEditor::CutBtnClick);
    connectCommand(commands_.copyButton, commands_.copyItem, &TemplateEditor::CopyBtnClick);
    connectCommand(commands_.pasteButton, commands_.pasteItem, &TemplateEditor::PasteBtnClick);
    connect(&popupMenu_, &QMenu::aboutToShow, this, &TemplateEditor::PopupMenu1Popup);

    for (qsizetype at = 0; at < insertButtons_.size(); ++at) {
        // Buttons count from 0, fields from 1: the button at position 0 inserts field 1. The index
        // is captured by value because the loop variable is gone by the time of a click.
        const int index = static_cast<int>(at) + 1;
        connect(insertButtons_[at], &QAbstractButton::clicked, this, [this, index] { cw01BtnClick(index); });
    }
    for (QAction* item : controls.dateItems)
        connect(item, &QAction::triggered, this, [this, item] { DateItemClick(*item); });
    if (controls.conditionItem)
        connect(controls.conditionItem, &QAction::triggered, this, &TemplateEditor::ConditionItemClick);

    // A moved caret is a selection change too.
    connect(&view_, &QTextEdit::selectionChanged, this, &TemplateEditor::RichEdit1SelectionChange);
    connect(&view_, &QTextEdit::cursorPositionChanged, this, &TemplateEditor::RichEdit1SelectionChange);
}

void TemplateEditor::HighlightTemplate()
{
    // The qualifier is needed: inside the class the member of the same name hides the free
    // function.
    larkpost::HighlightTemplate(view_, colours_);
}

void TemplateEditor::cw01BtnClick(int index)
{
    insertPlaceholder(view_, index, colours_);
}

void TemplateEditor::clickInsertButton(int index)
{
    // Index 0, which insertKeyField returns for other keys or when the view is not active, ends
    // here. Going through click() means a disabled button ignores its key too.
    if (index >= 1 && index <= insertButtons_.size())
        insertButtons_[index - 1]->click();
}

void TemplateEditor::DateItemClick(const QAction& item)
{
    insertDatePlaceholder(view_, item.data().toString(), colours_.defaultText);
}

void TemplateEditor::ConditionItemClick()
{
    ConditionDialog dialog(fieldTitles_ ? fieldTitles_() : defaultTitles(), &window_);
    if (dialog.exec() != QDialog::Accepted)
        return;
    insertConditionalBlock(view_, dialog.choice(), colours_.defaultText);
    HighlightTemplate();   // the new tokens pair: their colour
}

void TemplateEditor::CutBtnClick()
{
    // Acts on the window's focus widget, which may be a field other than the template view.
    cutSelection(window_.focusWidget());
}

void TemplateEditor::CopyBtnClick()
{
    copySelection(window_.focusWidget());
}

void TemplateEditor::PasteBtnClick()
{
    pasteClipboard(window_.focusWidget(), [this] { HighlightTemplate(); });
}

void TemplateEditor::RichEdit1SelectionChange()
{
    UpdateEditCommands(commands_, &view_, view_);
    applyTypingColour(view_, colours_.defaultText);
}

void TemplateEditor::PopupMenu1Popup()
{
    // Runs just before the menu appears, since a clipboard change alone raises no selection
    // signal.
    UpdateEditCommands(commands_, &popupMenu_, view_);
}

} // namespace larkpost
