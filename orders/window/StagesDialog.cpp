/*
 * Shows the stages as a list with a column of commands, each of which writes to the orders
 * database at once. A command takes the selected stage's id from its list item, asks the user for
 * what it needs and hands the database's result to report(). That shows a failure and calls
 * reload(), so the list is rebuilt from the database after each attempted change, failed or not.
 * Cancelling a question leaves both the database and the list alone.
 */
#include "orders/window/StagesDialog.h"

#include "editor/TemplateFiles.h"
#include "orders/OrdersDatabase.h"
#include "orders/window/DeadlineDialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace larkpost::orders {
namespace {

// The stage's own name beside the text shown, which adds its template.
constexpr int StageNameRole = Qt::UserRole + 1;

} // namespace

StagesDialog::StagesDialog(OrdersDatabase& database, Platform& platform, QWidget* parent)
    : QDialog(parent)
    , database_(database)
    , platform_(platform)
{
    setObjectName(QStringLiteral("StagesDialog"));
    setWindowTitle(QStringLiteral("段階の編集"));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("StageList"));
    auto* buttons = new QVBoxLayout;
    // Each caption is paired with the member function its button runs; a new command needs only
    // another entry here.
    const std::pair<QString, void (StagesDialog::*)()> commands[] = {
        {QStringLiteral("追加..."), &StagesDialog::add},
        {QStringLiteral("名前の変更..."), &StagesDialog::rename},
        {QStringLiteral("テンプレート..."), &StagesDialog::chooseTemplate},
        {QStringLiteral("期限..."), &StagesDialog::editDeadline},
        {QStringLiteral("削除"), &StagesDialog::remove},
    };
    for (const auto& [caption, command] : commands) {
        auto* button = new QPushButton(caption, this);
        // Push buttons in a dialog are auto-default, so Enter could otherwise press one of these
        // commands.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, command);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button reports itself as rejected. It is mapped to accept because the changes are
    // already stored and there is nothing to discard.
    connect(close, &QDialogButtonBox::rejected, this, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addWidget(list_, 1);
    row->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(close);
    reload();
}

void StagesDialog::reload()
{
    // Read before clear(), which loses the current row; it is -1 while nothing is selected, as on
    // the first call from the constructor.
    const int row = list_->currentRow();
    list_->clear();
    const Result<std::vector<Stage>> stages = database_.stages();
    if (!stages)
        platform_.showError(this, QStringLiteral("段階を読み込めませんでした。\n%1").arg(stages.error()));
    // After a failed read the loop runs over an empty vector, so the error is followed by an empty
    // list and not by outdated stages.
    for (const Stage& stage : stages ? *stages : std::vector<Stage>()) {
        const QString bound = stage.templatePath.isEmpty() ? QStringLiteral("テンプレートなし")
                                                           : QFileInfo(stage.templatePath).fileName();
        auto* item = new QListWidgetItem(
            QStringLiteral("%1（%2、%3）").arg(stage.name, bound, describeDeadline(stage.deadline)), list_);
        // The id identifies the stage to the commands; the row is used only to restore the
        // selection.
        item->setData(Qt::UserRole, QVariant::fromValue(stage.id));
        item->setData(StageNameRole, stage.name);

        item->setToolTip(stage.templatePath);
    }
    // Keeps the selection near where it was: removing the last of three stages leaves row 2 with a
    // count of 2, so row 1 is selected. The first call turns -1 into row 0, and an empty list
    // gives -1, which selects nothing.
    list_->setCurrentRow(std::min(std::max(row, 0), list_->count() - 1));
}

// Empty when no row is selected, in which case the commands that need a stage return without doing
// anything.
std::optional<qint64> StagesDialog::currentStage() const
{
    const QListWidgetItem* item = list_->currentItem();
    if (!item)
        return std::nullopt;
    return item->data(Qt::UserRole).toLongLong();
}

void StagesDialog::add()
{
    bool ok = false;
    const QString name = QInputDialog::getText(this, windowTitle(), QStringLiteral("新しい段階の名前:"),
                                               QLineEdit::Normal, {}, &ok);
    if (!ok)
        return;
    report(database_.addStage(name, {}));
    // Has to follow report(), whose reload() puts the selection back on the former row.
    list_->setCurrentRow(list_->count() - 1);
}

void StagesDialog::rename()
{
    const std::optional<qint64> stage = currentStage();
    if (!stage)
        return;
    bool ok = false;
    // The item's visible text also holds the template and the deadline, so the bare name comes
    // from its own role.
    const QString current = list_->currentItem()->data(StageNameRole).toString();
    const QString name = QInputDialog::getText(this, windowTitle(), QStringLiteral("段階の名前:"),
                                               QLineEdit::Normal, current, &ok);
    if (!ok)
        return;
    // The name is passed on as typed; if the database refuses it, report() shows the reason.
    report(database_.renameStage(*stage, name));
}

void StagesDialog::remove()
{
    const std::optional<qint64> stage = currentStage();
    if (!stage)
        return;
    // No question is asked first. The reload then selects the stage that moved up into the removed
    // row, or the new last one.
    report(database_.removeStage(*stage));
}

void StagesDialog::chooseTemplate()
{
    const std::optional<qint64> stage = currentStage();
    if (!stage)
        return;
    FileDialogSettings dialog;
    dialog.filter = templateOpenFilter();
    const std::optional<QString> path = platform_.getOpenFileName(this, dialog);
    if (!path)
        return;
    // A name typed into the dialog may name no file: nothing is bound.
    if (!QFileInfo(*path).isFile()) {
        platform_.showError(this, QStringLiteral("テンプレート「%1」が見つかりません。").arg(QDir::toNativeSeparators(*path)));
        return;
    }
    report(database_.setStageTemplate(*stage, *path));
}

void StagesDialog::editDeadline()
{
    const std::optional<qint64> stage = currentStage();
    if (!stage)
        return;
    // The list items hold only the deadline's description, so the deadline itself is read from the
    // database for the dialog to start from.
    const Result<std::vector<Stage>> stages = database_.stages();
    if (!stages) {
        report(stages);
        return;
    }
    const auto kept = std::find_if(stages->begin(), stages->end(), [&](const Stage& s) { return s.id == *stage; });
    // The stage may be gone from the database since the list was built; then there is no deadline
    // to edit.
    if (kept == stages->end())
        return;
    DeadlineDialog dialog(kept->name, kept->deadline, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    report(database_.setStageDeadline(*stage, dialog.deadline()));
}

} // namespace larkpost::orders
