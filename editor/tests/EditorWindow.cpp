/*
 * Builds a window of real widgets around the template editing functions, so that they can be
 * driven by clicks, keys and menu actions. The constructor creates the controls first and connects
 * them afterwards, because the wiring dereferences the template view and the menu. The handlers
 * hold no logic of their own: they pass the window's widgets and its colours on to free functions.
 * The template view and the colours are the state these share. colourMap() then turns the formats
 * in a view into a string that can be compared.
 */
#include "EditorWindow.h"

#include "Colours.h"
#include "PlaceholderInsertion.h"
#include "TemplateViewKeys.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace larkpost {

EditorWindow::EditorWindow()
{
    resize(640, 400);
    auto* layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    layout->addWidget(PageControl1);

    auto* editPage = new QWidget;
    auto* editLayout = new QHBoxLayout(editPage);
    auto* fieldColumn = new QVBoxLayout;
    editLayout->addLayout(fieldColumn);
    // Field numbers run from 1 while the arrays start at 0, so field 1 sits in slot 0 and field 10
    // in slot 9.
    for (int index = 1; index <= FieldCount; ++index) {
        auto* row = new QHBoxLayout;
        auto* field = new QComboBox;
        field->setEditable(true);
        field->setObjectName(fieldName(index));
        auto* button = new QToolButton;
        button->setObjectName(fieldName(index) + QStringLiteral("Btn"));
        // cw01BtnClick() reads this number back from the sender, so one handler serves the whole
        // column of buttons.
        button->setProperty("tag", index);
        // A click must not move the focus: the cut, copy and paste handlers act on whichever
        // widget has it.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, &EditorWindow::cw01BtnClick);
        row->addWidget(field);
        row->addWidget(button);
        fieldColumn->addLayout(row);
        fields[static_cast<std::size_t>(index - 1)] = field;
        insertButtons[static_cast<std::size_t>(index - 1)] = button;
    }
    auto* templateColumn = new QVBoxLayout;
    editLayout->addLayout(templateColumn, 1);
    auto* toolbar = new QHBoxLayout;
    templateColumn->addLayout(toolbar);
    CutBtn = new QToolButton;
    CopyBtn = new QToolButton;
    PasteBtn = new QToolButton;
    for (QToolButton* button : {CutBtn, CopyBtn, PasteBtn}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setEnabled(false);
        toolbar->addWidget(button);
    }
    RichEdit1 = new QTextEdit;
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    // Pasted text comes in without its formatting, so foreign colours cannot mix with the
    // highlighting.
    RichEdit1->setAcceptRichText(false);
    RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
    templateColumn->addWidget(RichEdit1);
    PageControl1->addTab(editPage, QStringLiteral("編集シート"));

    RichEdit2 = new QTextEdit;
    RichEdit2->setObjectName(QStringLiteral("RichEdit2"));
    RichEdit2->setReadOnly(true);
    RichEdit2->setAcceptRichText(false);
    PageControl1->addTab(RichEdit2, QStringLiteral("結果表示"));

    PopupMenu1 = new QMenu(this);
    Cut1 = PopupMenu1->addAction(QStringLiteral("切り取り(&T)"));
    Copy1 = PopupMenu1->addAction(QStringLiteral("ｺﾋﾟｰ(&C)"));
    Paste1 = PopupMenu1->addAction(QStringLiteral("貼り付け(&P)"));
    Cut1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    Copy1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    Paste1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    for (QAction* item : {Cut1, Copy1, Paste1})
        item->setEnabled(false);

    // A button and its menu item share one handler, so both routes do the same thing.
    connect(CutBtn, &QToolButton::clicked, this, &EditorWindow::CutBtnClick);
    connect(Cut1, &QAction::triggered, this, &EditorWindow::CutBtnClick);
    connect(CopyBtn, &QToolButton::clicked, this, &EditorWindow::CopyBtnClick);
    connect(Copy1, &QAction::triggered, this, &EditorWindow::CopyBtnClick);
    connect(PasteBtn, &QToolButton::clicked, this, &EditorWindow::PasteBtnClick);
    connect(Paste1, &QAction::triggered, this, &EditorWindow::PasteBtnClick);
    connect(PopupMenu1, &QMenu::aboutToShow, this, &EditorWindow::PopupMenu1Popup);
    attachPopupMenu(*RichEdit1, *PopupMenu1);

    // A plain caret move emits only the first signal, and extending a selection can emit both. The
    // handler may therefore run twice for one change and has to be repeatable.
    connect(RichEdit1, &QTextEdit::cursorPositionChanged, this, &EditorWindow::RichEdit1SelectionChange);
    connect(RichEdit1, &QTextEdit::selectionChanged, this, &EditorWindow::RichEdit1SelectionChange);

    auto* keys = new TemplateViewKeys(*this, *RichEdit1, *PopupMenu1);
    connect(keys, &TemplateViewKeys::keyDown, this,
            [this](int key) { clickInsertButtonForKey(*this, *RichEdit1, key); });

    // The callback reads the colours when it runs, so a template shown later gets the colours set
    // by then.
    files = std::make_unique<TemplateFiles>(platform, this, *RichEdit1, currentFileName, lastOpenPath,
                                            [this](const QString& text) { ShowTemplate(*RichEdit1, text, colours); });
}

EditorWindow::~EditorWindow() = default;

// A widget reports the focus only while its window is active, so activation comes before
// setFocus(). The result of the wait is dropped, and the focus is set even if the window did not
// become active in time.
void EditorWindow::showWithFocusIn(QWidget* control)
{
    show();
    QApplication::setActiveWindow(this);
    [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(this);
    control->setFocus();
}

EditCommands EditorWindow::commands() const
{
    return {CutBtn, CopyBtn, PasteBtn, Cut1, Copy1, Paste1};
}

// Works only as a slot of an insert button: sender() is null on a direct call, and both the object
// name and the tag are read from it.
void EditorWindow::cw01BtnClick()
{
    insertPlaceholder(*this, *RichEdit1, sender()->objectName(), sender()->property("tag").toInt(), colours);
}

void EditorWindow::HighlightTemplate()
{
    // The qualified name is needed, since the member of the same name hides the free function
    // here.
    larkpost::HighlightTemplate(*RichEdit1, colours);
}

void EditorWindow::RichEdit1SelectionChange()
{
    UpdateEditCommands(commands(), RichEdit1, *RichEdit1);
    // Qt gives typed text the format of the character before the caret, so the default colour is
    // set again after each move; otherwise text typed behind a placeholder would take on its
    // colour.
    applyTypingColour(*RichEdit1, colours.defaultText);
}

void EditorWindow::CutBtnClick() { cutSelection(focusWidget()); }
void EditorWindow::CopyBtnClick() { copySelection(focusWidget()); }

void EditorWindow::PasteBtnClick()
{
    pasteClipboard(focusWidget(), [this] { HighlightTemplate(); });
}

void EditorWindow::PopupMenu1Popup()
{
    UpdateEditCommands(commands(), PopupMenu1, *RichEdit1);
}

// Walks blocks and fragments, and writes one mark per UTF-16 unit. With "a $cw02$" highlighted,
// the fragments have lengths 2 and 6 and give "..222222". An empty block has no fragments and adds
// only its line break.
QString colourMap(const QTextEdit& view, const TemplateColours& colours)
{
    const QColor defaultColour = toQColor(colours.defaultText, view.palette());
    QString map;
    for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next()) {
        if (block != view.document()->begin())
            map += QLatin1Char('\n');
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QColor colour = fragment.charFormat().foreground().color();
            QChar mark = QLatin1Char('?');
            if (colour == defaultColour)
                mark = QLatin1Char('.');
            // The loop does not stop at a match, so a field's mark replaces "." when the colours
            // are equal, and the highest of several fields with one colour wins. Field 10 gives 10
            // % 10, hence "0".
            for (int index = 1; index <= FieldCount; ++index) {
                if (colour == toQColor(colours.field(index), view.palette()))
                    mark = QLatin1Char(static_cast<char>('0' + index % 10));
            }
            map += QString(fragment.length(), mark);
        }
    }
    return map;
}

} // namespace larkpost
