#pragma once
// A small window holding the controls the template editor works over, under
// the main window's names, with the real editor object built over them. The
// host wires nothing itself: what the controls do is the editor's own wiring.

#include "editor/TemplateEditor.h"
#include "platform/testing/ScriptedPlatform.h"
#include "reply/ReplySheet.h"

#include <QWidget>

class QComboBox;
class QMenu;
class QAction;
class QTabWidget;
class QTextEdit;
class QToolButton;

namespace larkpost {

class EditorHost : public QWidget {
public:
    EditorHost();

    // Shows the window, makes it active and puts the focus into the control.
    void showWithFocusIn(QWidget* control);

    const TemplateColours& colours() const { return editor->colours(); }

    ScriptedPlatform platform;
    QTabWidget* PageControl1 = nullptr;
    QTextEdit* RichEdit1 = nullptr;
    QTextEdit* RichEdit2 = nullptr;
    SheetArray<QComboBox*> fields;
    SheetArray<QToolButton*> insertButtons;
    QToolButton* CutBtn = nullptr;
    QToolButton* CopyBtn = nullptr;
    QToolButton* PasteBtn = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Cut1 = nullptr;
    QAction* Copy1 = nullptr;
    QAction* Paste1 = nullptr;
    TemplateEditor* editor = nullptr;   // a child of the host
};

// The colour of every character of the view: "." for the default text colour,
// "1".."9" and "0" for the highlight colours of fields 1..10, "\n" for a line
// break, "?" for anything else.
QString colourMap(const QTextEdit& view, const TemplateColours& colours);

} // namespace larkpost
