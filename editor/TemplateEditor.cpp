#include "TemplateEditor.h"

#include "PlaceholderInsertion.h"
#include "TemplateViewKeys.h"
#include "TypingColour.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QTextEdit>

namespace larkpost {

TemplateEditor::TemplateEditor(Platform& platform, const TemplateEditorControls& controls)
    : QObject(controls.window),
      window_(*controls.window),
      view_(*controls.view),
      popupMenu_(*controls.popupMenu),
      commands_(controls.commands),
      files_(platform, controls.window, *controls.view,
             [this](const QString& text, const ProgressStep& progress) {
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
    // The key preview: F1..F9 click their insert buttons.
    connect(keys, &TemplateViewKeys::keyDown, this,
            [this](int key) { clickInsertButtonForKey(window_, view_, key); });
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

    for (QAbstractButton* button : controls.insertButtons)
        connect(button, &QAbstractButton::clicked, this, [this, button] { cw01BtnClick(*button); });
    for (QAction* item : controls.dateItems)
        connect(item, &QAction::triggered, this, [this, item] { DateItemClick(*item); });

    // A moved caret is a selection change too.
    connect(&view_, &QTextEdit::selectionChanged, this, &TemplateEditor::RichEdit1SelectionChange);
    connect(&view_, &QTextEdit::cursorPositionChanged, this, &TemplateEditor::RichEdit1SelectionChange);
}

void TemplateEditor::HighlightTemplate()
{
    larkpost::HighlightTemplate(view_, colours_);
}

void TemplateEditor::cw01BtnClick(const QAbstractButton& button)
{
    insertPlaceholder(window_, view_, button.objectName(), button.property("Tag").toInt(), colours_);
}

void TemplateEditor::DateItemClick(const QAction& item)
{
    insertDatePlaceholder(view_, item.data().toString(), colours_.defaultText);
}

void TemplateEditor::CutBtnClick()
{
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
    UpdateEditCommands(commands_, &popupMenu_, view_);
}

} // namespace larkpost
