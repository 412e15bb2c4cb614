/*
 * Builds a small editor window for tests and connects it to a real TemplateEditor. The constructor
 * creates the field column, the template view, the reply page and the pop-up menu, then passes
 * pointers to them in one controls structure. showWithFocusIn makes the window active for tests
 * that send keys. colourMap turns a view's text colours into a string, so a test can compare
 * highlighting character by character.
 */
#include "editor/tests/EditorHost.h"

#include "editor/Colours.h"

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

EditorHost::EditorHost()
{
    resize(640, 400);
    auto* layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    layout->addWidget(PageControl1);

    auto* editPage = new QWidget;
    auto* editLayout = new QHBoxLayout(editPage);
    auto* fieldColumn = new QVBoxLayout;
    editLayout->addLayout(fieldColumn);
    // Fields count from 1, and the same number indexes both arrays, names the widgets and is
    // stored as the button's Tag.
    for (int index = 1; index <= FieldCount; ++index) {
        auto* row = new QHBoxLayout;
        auto* field = new QComboBox;
        field->setEditable(true);
        field->setObjectName(fieldName(index));
        auto* button = new QToolButton;
        button->setObjectName(fieldName(index) + QStringLiteral("Btn"));
        button->setProperty("Tag", index);
        // A click must leave the focus where it was, because the editing commands depend on which
        // control has it.
        button->setFocusPolicy(Qt::NoFocus);
        row->addWidget(field);
        row->addWidget(button);
        fieldColumn->addLayout(row);
        fields[index] = field;
        insertButtons[index] = button;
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
        // Off at first, like the menu items below; the editor switches them as selection and
        // clipboard change.
        button->setEnabled(false);
        toolbar->addWidget(button);
    }
    RichEdit1 = new QTextEdit;
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    // Makes QTextEdit take only plain text from a paste.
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
    // These are the shortcuts that the view's key filter looks up in the menu.
    Cut1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    Copy1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    Paste1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    for (QAction* item : {Cut1, Copy1, Paste1})
        item->setEnabled(false);

    // Filled only now, since it copies pointers that must already be set, including the insert
    // buttons from the loop above.
    TemplateEditorControls controls;
    controls.window = this;
    controls.view = RichEdit1;
    controls.popupMenu = PopupMenu1;
    controls.commands = {CutBtn, CopyBtn, PasteBtn, Cut1, Copy1, Paste1};
    controls.insertButtons = {insertButtons.begin(), insertButtons.end()};
    editor = new TemplateEditor(platform, controls);
}

// The focus is set last because a widget gets it only while its window is active. The wait may
// time out; its result is ignored and the test goes on.
void EditorHost::showWithFocusIn(QWidget* control)
{
    show();
    QApplication::setActiveWindow(this);
    [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(this);
    control->setFocus();
}

// Gives one mark for each character and "\n" between paragraphs: "." for default text, "B" for the
// block token colour, the last digit of the field number for a field colour, and "?" for anything
// else. A highlighted "one $cw01$ two" gives "....111111....".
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
            // The tests below run in rising priority: when colours coincide, a field beats the
            // block token, which beats the default, and the highest such field wins.
            QChar mark = QLatin1Char('?');
            if (colour == defaultColour)
                mark = QLatin1Char('.');
            if (colour == toQColor(BlockTokenColour, view.palette()))
                mark = QLatin1Char('B');
            for (int index = 1; index <= FieldCount; ++index) {
                // Field 10 shows as "0", since 10 % 10 is 0.
                if (colour == toQColor(colours.field(index), view.palette()))
                    mark = QLatin1Char(static_cast<char>('0' + index % 10));
            }
            // A fragment is a run of characters in one format, so one mark repeated over its
            // length covers it.
            map += QString(fragment.length(), mark);
        }
    }
    return map;
}

} // namespace larkpost
