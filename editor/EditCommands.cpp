/*
 * Carries out the clipboard commands on a text view and keeps their buttons and menu items enabled
 * or disabled to match. Cut, copy and paste first check that the active control is a QTextEdit,
 * and the two that change text also refuse a read-only one. Paste is the involved one: it joins
 * the insertion and the recolouring in one edit block and keeps the document's HighlightTracker
 * informed.
 */
#include "editor/EditCommands.h"

#include "editor/HighlightTracker.h"
#include "editor/InputComposition.h"

#include "editor/ViewText.h"

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace larkpost {
namespace {

void setEnabled(QAbstractButton* button, QAction* item, bool enabled)
{
    if (button)
        button->setEnabled(enabled);
    if (item)
        item->setEnabled(enabled);
}

QTextEdit* textView(QWidget* control)
{
    return qobject_cast<QTextEdit*>(control);
}

} // namespace

bool clipboardHoldsText()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

void UpdateEditCommands(const EditCommands& commands, const QObject* sender, const QTextEdit& templateView)
{
    const bool canPaste = clipboardHoldsText();
    setEnabled(commands.pasteButton, commands.pasteItem, canPaste);
    // A null sender fails the cast too, and leaves Cut and Copy unchanged.
    if (!qobject_cast<const QTextEdit*>(sender))
        return;
    const bool hasSelection = templateView.textCursor().hasSelection();
    setEnabled(commands.cutButton, commands.cutItem, hasSelection);
    setEnabled(commands.copyButton, commands.copyItem, hasSelection);
}

void cutSelection(QWidget* activeControl)
{
    QTextEdit* view = textView(activeControl);
    if (!view || view->isReadOnly() || !view->textCursor().hasSelection())
        return;
    QTextCursor cursor = view->textCursor();
    // Copied first, since the removal leaves nothing selected to read.
    QGuiApplication::clipboard()->setText(selectedText(cursor));
    cursor.removeSelectedText();   // the view's caret follows the edit
}

void copySelection(QWidget* activeControl)
{
    const QTextEdit* view = textView(activeControl);
    if (!view || !view->textCursor().hasSelection())
        return;
    QGuiApplication::clipboard()->setText(selectedText(view->textCursor()));
}

bool pasteClipboard(QWidget* activeControl, const std::function<void()>& recolour)
{
    QTextEdit* view = textView(activeControl);
    if (!view || view->isReadOnly() || !clipboardHoldsText())
        return false;
    // Done before the positions below are read, because committing a composition can change the
    // text and the caret.
    commitOpenComposition(*view);
    QTextCursor edit(view->document());
    edit.beginEditBlock();
    // Measured before the insertion, which collapses the selection. With 10 to 14 selected and six
    // characters pasted, start is 10, replaced is 4 and the caret lands on 16, so the tracker is
    // told of 6 added.
    const int start = view->textCursor().selectionStart();
    const int replaced = view->textCursor().selectionEnd() - start;
    view->insertPlainText(QGuiApplication::clipboard()->text());
    if (recolour) {
        // The document tells of the paste only when the edit ends.
        HighlightTracker::of(*view->document())
            .contentsChanged(start, replaced, view->textCursor().position() - start);
        recolour();
    }
    // Ending the block makes the document report the paste to the tracker again. After a
    // recolouring that record is dropped; without one it must stay, so that the next pass checks
    // the pasted stretch.
    edit.endEditBlock();
    if (recolour)
        HighlightTracker::of(*view->document()).blockSettled();
    return true;
}

void copyAll(const QTextEdit& resultView)
{
    QString reply = plainText(*resultView.document());
    // "a\nb" becomes "a\nb\n", while "a\n" stays as it is.
    if (!reply.isEmpty() && !reply.endsWith(QLatin1Char('\n')))
        reply += QLatin1Char('\n');
    QGuiApplication::clipboard()->setText(reply);
}

void attachPopupMenu(QTextEdit& view, QMenu& menu)
{
    view.setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is the connection's context object, so the handler is disconnected when either the
    // view or the menu is destroyed. The position arrives in viewport coordinates, hence the
    // mapping through the viewport.
    QObject::connect(&view, &QWidget::customContextMenuRequested, &menu,
                     [&view, &menu](const QPoint& position) {
                         menu.popup(view.viewport()->mapToGlobal(position));
                     });
}

} // namespace larkpost
