/*
 * Builds and runs the modal dialog for the field options. editFieldOptions() fills it with
 * setOptions(), runs it and reads options() back only after OK. The constructor makes the button
 * panel and then one page per field; createPage() stores each page's editors in arrays indexed by
 * field number from 1, which setOptions() and options() walk. Comma flags without a check box pass
 * through shownFlags_ instead.
 */
#include "settings/TextSet.h"

#include "resources/Resources.h"
#include "settings/TextSetInput.h"

#include <QCheckBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

namespace larkpost {

namespace {

constexpr int ClientWidth = 442;
constexpr int ClientHeight = 342;
constexpr int ButtonPanelHeight = 41;

// The notes on pages 3 to 5: changing these titles switches amount handling off.
QString titleNote(int index)
{
    // The empty text for other fields tells createPage() to add no note.
    switch (index) {
    case 3: return QStringLiteral("「落札価格」から変更するとカンマを付けません。");
    case 4: return QStringLiteral("「発送料金」から変更すると合計を出しません。");
    case 5: return QStringLiteral("「合計価格」から変更すると合計を出しません。");
    default: return {};
    }
}

QLabel* addLabel(QWidget* page, int number, const QString& text, QPoint place)
{
    auto* label = new QLabel(text, page);
    label->setObjectName(QStringLiteral("Label%1").arg(number));
    label->move(place);
    label->adjustSize();
    return label;
}

QPushButton* addButton(QWidget* panel, const char* name, const QString& text, const char* picture,
                       int left)
{
    auto* button = new QPushButton(QIcon(QLatin1String(picture)), text, panel);
    button->setObjectName(QLatin1String(name));
    button->setIconSize(QSize(18, 18));
    button->setGeometry(left, 8, 75, 25);
    // Neither button answers Enter: the dialog has no default button.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

} // namespace

TTextSetFrm::TTextSetFrm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    // Must run before addButton(), which takes its icons from ":/" resource paths.
    initResources();
    setObjectName(QStringLiteral("TextSetFrm"));
    setWindowTitle(QStringLiteral("編集シートオプション"));
    setFont(programFont());
    setFixedSize(ClientWidth, ClientHeight);

    // The button panel comes first in the tab order, the pages after it.
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setGeometry(0, ClientHeight - ButtonPanelHeight, ClientWidth, ButtonPanelHeight);
    // OK is made before the cancel button, so it comes first in the tab order although it stands
    // to the right.
    OKBtn = addButton(panel, "OKBtn", QStringLiteral("OK"), ":/larkpost/ok.png", 352);
    CancelBtn = addButton(panel, "CancelBtn", QStringLiteral("ｷｬﾝｾﾙ"), ":/larkpost/cancel.png", 264);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(0, 0, ClientWidth, ClientHeight - ButtonPanelHeight);
    // Narrow tabs, so that all ten fit side by side as in the window's design.
    PageControl1->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 6px; }"));
    // addTab() takes ownership of the page. Tab positions count from 0, so field 1 is tab 0.
    for (int index = 1; index <= FieldCount; ++index)
        PageControl1->addTab(createPage(index), fieldName(index));

    FormCreate();
}

QWidget* TTextSetFrm::createPage(int index)
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet%1").arg(index));

    // Each page takes two label numbers: page 3 has Label5 and Label6. Ten pages use 1 to 20, so
    // the notes start at 21.
    addLabel(page, 2 * index - 1, QStringLiteral("タイトル編集"), {16, 8});
    auto* title = new QLineEdit(page);
    title->setObjectName(QStringLiteral("Edit%1").arg(index));
    title->setGeometry(16, 24, 150, 20);
    // Owned by the line edit and deleted with it. It acts on the user's edits only, so a longer
    // title from setOptions() is shown whole.
    new ByteLengthLimit(title, TitleByteLimit);
    titles_[index] = title;

    addLabel(page, 2 * index, QStringLiteral("保存文字"), {16, 56});
    auto* memo = new QPlainTextEdit(page);
    memo->setObjectName(QStringLiteral("Memo%1").arg(index));
    memo->setGeometry(16, 72, 400, 193);
    // One saved string per line: lines are never wrapped on screen.
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The Tab key moves the focus on instead of putting a tab character into a saved string.
    memo->setTabChangesFocus(true);
    memos_[index] = memo;

    // On other pages checks_[index] stays null, which setOptions() and options() test before using
    // it.
    if (index >= FirstCommaField) {
        auto* check = new QCheckBox(QStringLiteral("数値ならカンマを付ける"), page);
        check->setObjectName(QStringLiteral("Check%1").arg(index));
        check->move(192, 25);
        check->adjustSize();
        check->resize(check->width(), std::max(17, check->height()));
        check->setChecked(true);
        checks_[index] = check;
    }

    if (const QString note = titleNote(index); !note.isEmpty())
        addLabel(page, 18 + index, note, {176, 32}); // Label21..Label23
    return page;
}

void TTextSetFrm::FormCreate()
{
    PageControl1->setCurrentIndex(0);
}

void TTextSetFrm::setOptions(const FieldOptions& options)
{
    for (int index = 1; index <= FieldCount; ++index) {
        titles_[index]->setText(options.titles[index]);
        // textOfLines() and linesOf() undo each other even when the last string is empty: {"a",
        // ""} becomes "a" and two line breaks, and reads back as the same two strings.
        memos_[index]->setPlainText(textOfLines(options.savedStrings[index]));
        // Comparing with 0 rather than 1 lets negative odd flags tick the box too: -1 % 2 is -1.
        if (checks_[index])
            checks_[index]->setChecked(options.commaFlags[index] % 2 != 0);
    }
    shownFlags_ = options.commaFlags;
}

FieldOptions TTextSetFrm::options() const
{
    FieldOptions options;
    // Start from the flags as shown, so that fields without a box keep theirs. The loop replaces
    // the others by 0 or 1: a flag of 3 comes back as 1 even if the user changed nothing.
    options.commaFlags = shownFlags_;
    for (int index = 1; index <= FieldCount; ++index) {
        options.titles[index] = titles_[index]->text();
        options.savedStrings[index] = linesOf(memos_[index]->toPlainText());
        if (checks_[index])
            options.commaFlags[index] = checks_[index]->isChecked() ? 1 : 0;
    }
    return options;
}

void TTextSetFrm::keyPressEvent(QKeyEvent* event)
{
    // Only the two buttons and the close box end the dialog: Enter and Esc
    // that reach the dialog itself do nothing.
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // This accepts the key event, not the dialog. QDialog's own handler would reject the
        // dialog on Esc.
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

std::optional<FieldOptions> editFieldOptions(QWidget* parent, const FieldOptions& current)
{
    TTextSetFrm dialog(parent);
    dialog.setOptions(current);
    // Cancel and the close box both end here; the edits are dropped with the dialog and the
    // caller's values stay as they were.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.options();
}

} // namespace larkpost
