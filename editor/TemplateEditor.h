#pragma once
// The template editor: one template view with its key routes, its pop-up
// menu, the clipboard commands, placeholder insertion, the colouring and the
// template's files. It wires the controls it is given to its handlers; the
// window hands it the colours and the last-open path, and asks it for the
// current file name.

#include "editor/EditCommands.h"
#include "editor/Highlighting.h"
#include "editor/TemplateFiles.h"
#include "platform/Platform.h"

#include <QList>
#include <QObject>
#include <functional>

class QAbstractButton;
class QAction;
class QMenu;
class QTextEdit;
class QWidget;

namespace larkpost {

struct TemplateEditorControls {
    // The window the view is in: its focus decides where the clipboard
    // commands act, and it is the parent of the file dialogs and message boxes.
    QWidget* window = nullptr;
    QTextEdit* view = nullptr;
    // The view's right-click menu; its shortcuts are taken by the view's keys.
    QMenu* popupMenu = nullptr;
    EditCommands commands;
    // cw01Btn..cw10Btn, in field order: the placeholder a button inserts,
    // and its colour, are those of its field.
    QList<QAbstractButton*> insertButtons;
    // The pop-up menu's date items; each item's data is its placeholder.
    QList<QAction*> dateItems;
    // The pop-up menu's "条件..." item, and the fields' titles its dialog shows.
    QAction* conditionItem = nullptr;
    std::function<FieldTitles()> fieldTitles;
};

class TemplateEditor : public QObject {
    Q_OBJECT
public:
    // A child of the window, made after the controls: it outlives the view,
    // whose typing-colour filter reads the editor's colours.
    TemplateEditor(Platform& platform, const TemplateEditorControls& controls);

    // The colours of the placeholders and of ordinary text. The view is
    // recoloured at the next highlighting pass.
    void setColours(const TemplateColours& colours) { colours_ = colours; }
    const TemplateColours& colours() const { return colours_; }

    // The template's file; empty while the template has none.
    const QString& currentFileName() const { return files_.currentFileName(); }
    // The Open dialog starts in this path's folder while the template is untitled.
    void setLastOpenPath(const QString& path) { files_.setLastOpenPath(path); }

    // The settings of the open and save dialogs, kept between uses.
    const FileDialogSettings& openDialog() const { return files_.openDialog(); }
    const FileDialogSettings& saveDialog() const { return files_.saveDialog(); }

    // Every placeholder of the template in its field's colour.
    void HighlightTemplate();

    // The file commands (see TemplateFiles).
    void newTemplate() { files_.newTemplate(); }
    void openTemplate() { files_.openTemplate(); }
    void saveTemplate() { files_.saveTemplate(); }
    bool loadTemplate(const QString& path) { return files_.loadTemplate(path); }
    bool openTemplateFile(const QString& path) { return files_.openTemplateFile(path); }
    bool QuerySaveChanges() { return files_.QuerySaveChanges(); }
    void setProgressDelay(std::chrono::milliseconds delay) { files_.setProgressDelay(delay); }

private:
    void connectControls(const TemplateEditorControls& controls);

    // The controls' handlers.
    void cw01BtnClick(int index);
    // Clicks field `index`'s insert button, as F1..F10 do.
    void clickInsertButton(int index);
    void DateItemClick(const QAction& item);
    void ConditionItemClick();
    void CutBtnClick();
    void CopyBtnClick();
    void PasteBtnClick();
    void RichEdit1SelectionChange();
    void PopupMenu1Popup();

    QWidget& window_;
    QTextEdit& view_;
    QMenu& popupMenu_;
    EditCommands commands_;
    QList<QAbstractButton*> insertButtons_;
    TemplateColours colours_ = TemplateColours::defaults();
    std::function<FieldTitles()> fieldTitles_;
    TemplateFiles files_;
};

} // namespace larkpost
