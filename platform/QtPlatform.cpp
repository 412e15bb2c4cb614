#include "platform/QtPlatform.h"

#include "platform/FileDialogFilter.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QMessageBox>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QUrl>

namespace larkpost {
namespace {

QString applicationTitle()
{
    const QString display = QGuiApplication::applicationDisplayName();
    return display.isEmpty() ? QCoreApplication::applicationName() : display;
}

// The file name with the default extension added when it has none.
QString withDefaultExtension(const QString& path, const QString& defaultExt)
{
    if (defaultExt.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + QLatin1Char('.') + defaultExt;
}

bool allowedToOverwrite(QWidget* parent, const QString& path)
{
    const QString question = QStringLiteral("%1 は既に存在します。\n上書きしますか?")
                                 .arg(QDir::toNativeSeparators(path));
    return QMessageBox::warning(parent, applicationTitle(), question, QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::No)
        == QMessageBox::Yes;
}

// A name whose folder does not exist is refused with a message, and the
// dialog stays open for another name. A name that does not exist in an
// existing folder is let through: opening it fails where the file is read.
class FolderCheckingFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        const QStringList chosen = selectedFiles();
        if (!chosen.isEmpty()) {
            const QFileInfo name(chosen.constFirst());
            if (!name.isDir() && !name.absoluteDir().exists()) {
                QMessageBox::warning(this, applicationTitle(),
                                     QStringLiteral("%1\nこのフォルダは存在しません。\nフォルダ名を確認してください。")
                                         .arg(QDir::toNativeSeparators(name.absolutePath())));
                return;
            }
        }
        QFileDialog::accept();
    }
};

} // namespace

QString userDocumentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

// Both dialogs share everything except the mode and the default extension.
// The extension is added here rather than by QFileDialog, which adds it only
// to some ways of choosing a name; the overwrite question then asks about the
// name that will really be written, and "No" returns to the dialog.
std::optional<QString> QtPlatform::runFileDialog(QWidget* parent, const FileDialogSettings& settings, bool saving)
{
    FolderCheckingFileDialog dialog(parent);
    dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // The open dialog accepts a name that does not exist as well; opening it
    // then fails where the file is read, with that room's own message.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(toQtNameFilter(settings.filter));
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (const QString& start = settings.initialDir.isEmpty() ? lastFolder_ : settings.initialDir; !start.isEmpty())
        dialog.setDirectory(start);
    if (!settings.fileName.isEmpty())
        dialog.selectFile(settings.fileName);

    // Wherever the user went, cancelled or not, is where the next dialog
    // given no folder starts.
    const auto keepFolder = qScopeGuard([&] { lastFolder_ = dialog.directory().absolutePath(); });
    while (dialog.exec() == QDialog::Accepted) {
        const QStringList chosen = dialog.selectedFiles();
        if (chosen.isEmpty())
            return std::nullopt;
        const QString path = saving ? withDefaultExtension(chosen.constFirst(), settings.defaultExt)
                                    : chosen.constFirst();
        if (saving && settings.confirmOverwrite && QFileInfo::exists(path) && !allowedToOverwrite(&dialog, path)) {
            dialog.selectFile(path);
            continue;
        }
        return path;
    }
    return std::nullopt;
}

Answer QtPlatform::confirm(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Question, applicationTitle(), text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Yes);
    // Esc and the close box both answer Cancel.
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

void QtPlatform::showError(QWidget* parent, const QString& text, const QString& caption)
{
    QMessageBox box(QMessageBox::Critical, caption.isEmpty() ? applicationTitle() : caption, text,
                    QMessageBox::Ok, parent);
    box.exec();
}

std::optional<QString> QtPlatform::getOpenFileName(QWidget* parent, const FileDialogSettings& settings)
{
    return runFileDialog(parent, settings, false);
}

std::optional<QString> QtPlatform::getSaveFileName(QWidget* parent, const FileDialogSettings& settings)
{
    return runFileDialog(parent, settings, true);
}

bool QtPlatform::openUrl(const QString& address)
{
    return QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
}

bool QtPlatform::showHelp(const QString& helpFilePath)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(helpFilePath));
}

} // namespace larkpost
