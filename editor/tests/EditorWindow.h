#pragma once
// A small stand-in for the main window: the controls the template editor works
// with, under their own names, wired to the editor room the way the main window
// wires them (each handler one or two calls).

#include "EditCommands.h"
#include "Highlighting.h"
#include "ScriptedPlatform.h"
#include "TemplateFiles.h"

#include <QWidget>
#include <array>
#include <memory>

class QComboBox;
class QMenu;
class QAction;
class QTabWidget;
class QTextEdit;
class QToolButton;

namespace larkpost {

class TemplateViewKeys;

class EditorWindow : public QWidget {
public:
    EditorWindow();
    ~EditorWindow() override;

    // Shows the window, makes it active and puts the focus into the view.
    void showWithFocusIn(QWidget* control);

    QTabWidget* PageControl1 = nullptr;
    QTextEdit* RichEdit1 = nullptr;
    QTextEdit* RichEdit2 = nullptr;
    std::array<QComboBox*, FieldCount> fields{};
    std::array<QToolButton*, FieldCount> insertButtons{};
    QToolButton* CutBtn = nullptr;
    QToolButton* CopyBtn = nullptr;
    QToolButton* PasteBtn = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Cut1 = nullptr;
    QAction* Copy1 = nullptr;
    QAction* Paste1 = nullptr;

    TemplateColours colours = TemplateColours::defaults();
    QString currentFileName;
    QString lastOpenPath = QStringLiteral("/opt/larkpost/larkpost");
    ScriptedPlatform platform;
    std::unique_ptr<TemplateFiles> files;

    // The window's handlers.
    void cw01BtnClick();
    void HighlightTemplate();
    void RichEdit1SelectionChange();
    void CutBtnClick();
    void CopyBtnClick();
    void PasteBtnClick();
    void PopupMenu1Popup();

private:
    EditCommands commands() const;
};

// The colour of every character of the view: "." for the default text colour,
// "1".."9" and "0" for the highlight colours of fields 1..10, "\n" for a line
// break, "?" for anything else.
QString colourMap(const QTextEdit& view, const TemplateColours& colours);

} // namespace larkpost
