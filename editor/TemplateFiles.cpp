/*
 * Runs New, Open and Save for a template held in a text view. Commands that would discard the text
 * call QuerySaveChanges first and go on only when it returns true; loadTemplate leaves that check
 * to its caller. Loading clears the view, reads the file, passes the text to the showTemplate
 * callback, and records path and encoding only once both have succeeded. Both ways of saving go
 * through writeTemplate, which uses the remembered encoding. The document's modified flag decides
 * whether the question is asked, so loading, saving and emptying all reset it.
 */
#include "editor/TemplateFiles.h"

#include "editor/ViewText.h"

#include <QTextDocument>
#include <QTextEdit>

namespace larkpost {
namespace {

QString openFailedMessage() { return QStringLiteral("ファイルを開けませんでした。"); }
QString saveFailedMessage() { return QStringLiteral("ファイルを保存出来ませんでした。"); }

} // namespace

QString untitledTemplateName()
{
    return QStringLiteral("無題.txt");
}

QString saveChangesQuestion(const QString& fileName)
{
    if (fileName.isEmpty())
        return untitledTemplateName() + QStringLiteral("への変更を保存しますか？");
    // A Qt message box breaks the line at a single "\n".
    return namePart(fileName) + QStringLiteral("は変更されています。\n保存しますか？");
}

QString templateOpenFilter()
{
    // Labels and patterns alternate, split by "|": two pairs here, with *.txt first.
    return QStringLiteral("Textﾌｧｲﾙ|*.txt|全てのﾌｧｲﾙ|*.*");
}

TemplateFiles::TemplateFiles(Platform& platform, QWidget* dialogParent, QTextEdit& view,
                             ShowTemplateFunction showTemplate)
    : platform_(platform),
      dialogParent_(dialogParent),
      view_(view),
      showTemplate_(std::move(showTemplate))
{
    openDialog_.filter = templateOpenFilter();
    saveDialog_.filter = QStringLiteral("Textﾌｧｲﾙ|*.txt");
    saveDialog_.defaultExt = QStringLiteral("txt");
    saveDialog_.confirmOverwrite = true;
}

Result<TextEncoding> TemplateFiles::writeTemplate(const QString& path) const
{
    return writeTextFile(path, plainText(*view_.document()), encoding_);
}

void TemplateFiles::emptyTemplate()
{
    view_.clear();
    // Reset after the clear, so that an emptied template does not count as unsaved.
    view_.document()->setModified(false);
    currentFileName_.clear();
    // A new template must not inherit the last file's encoding.
    encoding_ = TextEncoding::Cp932;
}

bool TemplateFiles::saveAndEmpty(const QString& path)
{
    const Result<TextEncoding> written = writeTemplate(path);
    if (!written) {
        // Not one of the file commands' own failures: reported as such, and the
        // operation that asked does not take place.
        platform_.showError(dialogParent_, written.error());
        return false;
    }
    emptyTemplate();
    return true;
}

// Yes ends with an empty, untitled view, while No leaves the text and the modified flag alone. If
// the Open dialog is then cancelled, the edited template is still there after No but gone from the
// view after Yes.
bool TemplateFiles::QuerySaveChanges()
{
    if (!view_.document()->isModified())
        return true;
    switch (platform_.confirm(dialogParent_, saveChangesQuestion(currentFileName_))) {
    case Answer::Cancel:
        return false;
    case Answer::No:
        return true;
    case Answer::Yes:
        break;
    }
    if (!currentFileName_.isEmpty())
        return saveAndEmpty(currentFileName_);

    // The chosen name is not remembered: the template ends up untitled.
    saveDialog_.fileName = untitledTemplateName();
    const std::optional<QString> chosen = platform_.getSaveFileName(dialogParent_, saveDialog_);
    return chosen && saveAndEmpty(*chosen);
}

void TemplateFiles::newTemplate()
{
    if (QuerySaveChanges())
        emptyTemplate();
}

void TemplateFiles::openTemplate()
{
    if (!QuerySaveChanges())
        return;
    // The later test overrides this one. After a save in QuerySaveChanges the current name is
    // empty, so the last-open path decides; with both empty the dialog keeps its earlier folder.
    if (!lastOpenPath_.isEmpty())
        openDialog_.initialDir = folderPart(lastOpenPath_);
    if (!currentFileName_.isEmpty())
        openDialog_.initialDir = folderPart(currentFileName_);
    const std::optional<QString> chosen = platform_.getOpenFileName(dialogParent_, openDialog_);
    if (!chosen)
        return;
    loadTemplate(*chosen);
}

bool TemplateFiles::openTemplateFile(const QString& path)
{
    if (!QuerySaveChanges())
        return false;
    return loadTemplate(path);
}

bool TemplateFiles::loadTemplate(const QString& path)
{
    Result<DecodedText> read = Failure{};
    bool shown = false;
    {
        // Declared before the progress object and so destroyed after it: the progress ends, then
        // the view may paint again, both before an error box opens.
        const UpdateBracket bracket(view_);
        view_.clear();
        view_.document()->setModified(false);
        LongTaskProgress progress(dialogParent_, QStringLiteral("テンプレートを開いています..."), progressDelay_);
        read = readTextFile(path);
        if (read) {
            shown = showTemplate_(read->text, progress.stepFunction());
            // Inserting the text counts as an edit, so the flag is cleared again, after a
            // cancelled load too.
            view_.document()->setModified(false);
        }
    }
    if (read && !shown)
        return false;   // cancelled: as a failed open, but the user knows why
    if (!read) {
        // The template stays empty; the file name keeps naming the last good file.
        platform_.showError(dialogParent_, openFailedMessage());
        return false;
    }
    currentFileName_ = path;
    encoding_ = read->encoding;
    return true;
}

void TemplateFiles::saveTemplate()
{
    if (!currentFileName_.isEmpty()) {
        saveDialog_.initialDir = folderPart(currentFileName_);
        saveDialog_.fileName = namePart(currentFileName_);
    } else {
        saveDialog_.fileName = untitledTemplateName();
    }
    const std::optional<QString> chosen = platform_.getSaveFileName(dialogParent_, saveDialog_);
    if (!chosen)
        return;
    const Result<TextEncoding> written = writeTemplate(*chosen);
    // Name, encoding and modified flag stay as they were, so the changes still count as unsaved.
    if (!written) {
        platform_.showError(dialogParent_, saveFailedMessage());
        return;
    }
    currentFileName_ = *chosen;
    // The next save starts from the encoding this write returned.
    encoding_ = *written;
    view_.document()->setModified(false);
}

} // namespace larkpost
