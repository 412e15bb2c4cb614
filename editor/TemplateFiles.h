#pragma once
// The template's file commands: New, Open, Save, and the question whether
// unsaved changes shall be saved first (also asked before the window closes).
//
// The template view's document's modified flag says whether there are unsaved
// changes. This object keeps the current template file name (empty: untitled),
// the last-open path of the settings file, the two file dialogs' settings
// between uses, and the encoding the current template file was read in, so
// that a save writes it back the same way.

#include "editor/LongTaskProgress.h"
#include "platform/FilePath.h"
#include "platform/Platform.h"
#include "platform/TextFile.h"

#include <QString>
#include <functional>

class QTextEdit;
class QWidget;

namespace larkpost {

QString untitledTemplateName();                      // "無題.txt"
QString templateOpenFilter();                        // the Open dialog's filter, for every template chosen
QString saveChangesQuestion(const QString& fileName); // for the current file name, or untitled

class TemplateFiles {
public:
    // showTemplate puts an opened file's text into the view, highlighted,
    // calling the progress step between pieces of a long text; false when the
    // step stopped it (the view is then empty).
    using ShowTemplateFunction = std::function<bool(const QString&, const ProgressStep&)>;
    TemplateFiles(Platform& platform, QWidget* dialogParent, QTextEdit& view, ShowTemplateFunction showTemplate);

    // The template's file; empty while the template has none.
    const QString& currentFileName() const { return currentFileName_; }
    // The Open dialog starts in this path's folder while the template is untitled.
    void setLastOpenPath(const QString& path) { lastOpenPath_ = path; }

    // True: go ahead (nothing to save, saved, or the answer No). False: the
    // asking operation must not happen (Cancel, a cancelled save dialog, or a
    // failed save, which has been reported).
    bool QuerySaveChanges();

    void newTemplate();
    void openTemplate();
    // What Open does once a file is chosen: the view holds the file's text,
    // highlighted, or stays empty after the error box when it cannot be read.
    // A long load shows its progress after a moment and can be cancelled: the
    // view then stays empty as after a failed open, without the error box.
    // True when the file was loaded.
    bool loadTemplate(const QString& path);
    // Open without the dialog: the save question first, then the file. True
    // when the file was loaded.
    bool openTemplateFile(const QString& path);
    void saveTemplate();

    // The settings of the open and save dialogs, kept between uses.
    const FileDialogSettings& openDialog() const { return openDialog_; }
    const FileDialogSettings& saveDialog() const { return saveDialog_; }

    // How long a load runs before its progress shows.
    void setProgressDelay(std::chrono::milliseconds delay) { progressDelay_ = delay; }

private:
    // Writes the template; on failure the error is in result.error.
    Result<TextEncoding> writeTemplate(const QString& path) const;
    bool saveAndEmpty(const QString& path);
    void emptyTemplate();

    Platform& platform_;
    QWidget* dialogParent_;
    QTextEdit& view_;
    QString currentFileName_;
    QString lastOpenPath_;
    ShowTemplateFunction showTemplate_;
    std::chrono::milliseconds progressDelay_ = LongTaskProgress::DefaultDelay;
    TextEncoding encoding_ = TextEncoding::Cp932;
    FileDialogSettings openDialog_;
    FileDialogSettings saveDialog_;
};

} // namespace larkpost
