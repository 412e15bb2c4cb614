#include "app/LarkpostLayout.h"

#include "resources/Resources.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProxyStyle>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

using namespace larkpost;

namespace {

constexpr int Panel1Width = 249;
constexpr int ToolPanelHeight = 33;
constexpr QSize ToolButtonSize{27, 26};
constexpr QSize ImageSize{20, 20};
constexpr int RowHeight = 40;

template <typename T>
T* named(T* object, const char* name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}

// A panel without a bevel.
QFrame* makePanel(QWidget* parent, const char* name)
{
    auto* panel = named(new QFrame(parent), name);
    panel->setFrameShape(QFrame::NoFrame);
    return panel;
}

QVBoxLayout* stackLayout(QWidget* parent)
{
    auto* layout = new QVBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

// Both views show plain text without wrapping, with both scroll bars.
QTextEdit* makeTextView(QWidget* parent, const char* name)
{
    auto* view = named(new QTextEdit(parent), name);
    view->setAcceptRichText(false);
    view->setLineWrapMode(QTextEdit::NoWrap);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return view;
}

// Toolbars as designed: the buttons touch, from the panel's indent on. The
// desktop's style would put a margin and a spacing of its own around them.
class FlushToolBarStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        switch (metric) {
        case PM_ToolBarItemMargin:
        case PM_ToolBarItemSpacing:
        case PM_ToolBarFrameWidth:
            return 0;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }
};

// The toolbar fills its panel, `indent` pixels from the panel's left edge.
QToolBar* makeToolBar(QWidget* panel, const char* name, int indent)
{
    auto* bar = named(new QToolBar(panel), name);
    auto* style = new FlushToolBarStyle(QApplication::style()->name());
    style->setParent(bar);
    bar->setStyle(style);
    bar->setMovable(false);
    bar->setIconSize(ImageSize);
    bar->setFixedHeight(ToolPanelHeight);
    bar->setFocusPolicy(Qt::NoFocus);
    QVBoxLayout* layout = stackLayout(panel);
    layout->setContentsMargins(indent, 0, 0, 0);
    layout->addWidget(bar);
    return bar;
}

// Toolbar buttons show only their picture and never take the focus, so they
// are no stops between the fields and the template view.
QToolButton* addButton(QToolBar* bar, const char* name, int imageIndex, const char* hint)
{
    auto* button = named(new QToolButton(bar), name);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(ToolButtonSize);
    button->setIconSize(ImageSize);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setToolTip(QString::fromUtf8(hint));
    button->setProperty("ImageIndex", imageIndex);
    bar->addWidget(button);
    return button;
}

void addSeparator(QToolBar* bar, const char* name, int width)
{
    auto* separator = named(new QFrame(bar), name);
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Sunken);
    separator->setFixedSize(width, ToolButtonSize.height());
    bar->addWidget(separator);
}

QAction* makeMenuItem(QWidget& window, QMenu* menu, const char* name, const char* caption,
                      QKeySequence shortcut, int imageIndex)
{
    auto* action = named(new QAction(QString::fromUtf8(caption), &window), name);
    action->setShortcut(shortcut);
    action->setShortcutVisibleInContextMenu(true);
    action->setProperty("ImageIndex", imageIndex);
    action->setEnabled(false);
    menu->addAction(action);
    return action;
}

// The date placeholders most replies need, behind the clipboard items: no
// shortcuts, so that no key changes its meaning.
void buildDateMenu(QWidget& window, LarkpostControls& c)
{
    struct DateItem {
        const char* name;
        const char* caption;
        const char* placeholder;
    };
    static constexpr DateItem items[] = {{"DateToday1", "今日 ($date$)", "$date$"},
                                         {"DatePlus3Days1", "3日後 ($date+3$)", "$date+3$"},
                                         {"DatePlus7Days1", "7日後 ($date+7$)", "$date+7$"},
                                         {"BusinessPlus3Days1", "3営業日後 ($bdate+3$)", "$bdate+3$"}};
    static_assert(std::size(items) == std::tuple_size_v<decltype(c.dateItems)>);
    c.PopupMenu1->addSeparator();
    c.DateMenu1 = named(new QMenu(QStringLiteral("日付"), &window), "DateMenu1");
    c.PopupMenu1->addMenu(c.DateMenu1);
    for (std::size_t i = 0; i < std::size(items); ++i) {
        auto* action = named(new QAction(QString::fromUtf8(items[i].caption), &window), items[i].name);
        action->setData(QString::fromUtf8(items[i].placeholder));
        c.DateMenu1->addAction(action);
        c.dateItems[i] = action;
    }
    c.Condition1 = named(new QAction(QStringLiteral("条件..."), &window), "Condition1");
    c.PopupMenu1->addAction(c.Condition1);
}

// Names and figures are typed with the input method open; amounts (fields 3
// to 5) are typed directly. Qt has no "open in hiragana" hint, and
// ImhHiraganaOnly would forbid the Latin letters and digits names can hold,
// so the other fields keep the input method's own default.
Qt::InputMethodHints inputMethodHintsOf(int index)
{
    const bool amountField = index >= 3 && index <= 5;
    return amountField ? Qt::ImhPreferNumbers | Qt::ImhPreferLatin | Qt::ImhNoPredictiveText
                       : Qt::ImhNone;
}

void buildFieldRow(QFrame* panel, LarkpostControls& c, int index, const QIcon& insertIcon)
{
    const int rowTop = RowHeight * (index - 1);
    const QString name = fieldName(index);

    auto* title = new QLabel(defaultTitle(index), panel);
    title->setObjectName(QStringLiteral("Label%1").arg(index));
    // Titles come from the user and the settings file: shown as they stand.
    title->setTextFormat(Qt::PlainText);
    title->move(16, 8 + rowTop);
    title->adjustSize();
    c.titleLabels[index] = title;

    auto* caption = new QLabel(captionLabelText(index), panel);
    caption->setObjectName(QStringLiteral("Label%1").arg(index + FieldCount));
    caption->adjustSize();
    caption->setGeometry(168, 8 + rowTop, std::max(50, caption->width()), caption->height());
    c.captionLabels[index] = caption;

    auto* field = new QComboBox(panel);
    field->setObjectName(name);
    field->setEditable(true);
    // Enter must not add the text to the field's list of saved strings.
    field->setInsertPolicy(QComboBox::NoInsert);
    // A value is what the user types or picks from the list: no completion
    // may turn "120" into a saved "1200".
    field->setCompleter(nullptr);
    field->setGeometry(16, 24 + rowTop, 201, 20);
    field->setInputMethodHints(inputMethodHintsOf(index));
    field->lineEdit()->setInputMethodHints(inputMethodHintsOf(index));
    field->setProperty("Tag", index >= FirstCommaField ? DefaultCommaFlag : 0);
    c.fields[index] = field;

    auto* insert = new QToolButton(panel);
    insert->setObjectName(name + QStringLiteral("Btn"));
    insert->setGeometry(218, 24 + rowTop, 23, 22);
    insert->setAutoRaise(true);
    insert->setFocusPolicy(Qt::NoFocus);
    insert->setIcon(insertIcon);
    insert->setIconSize(QSize(17, 17));
    insert->setToolTip(QStringLiteral("置換記号を挿入"));
    insert->setProperty("Tag", index);
    c.insertButtons[index] = insert;
}

void buildEditPage(QWidget& window, LarkpostControls& c)
{
    auto* row = new QHBoxLayout(c.TabSheet1);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    c.Panel1 = makePanel(c.TabSheet1, "Panel1");
    // No minimum height: a window lower than the ten rows cuts them off, so
    // that a stored height is applied as it is.
    c.Panel1->setFixedWidth(Panel1Width);
    // One icon for the ten insert buttons: its picture is read once.
    const QIcon insertIcon(QStringLiteral(":/larkpost/insertbutton.png"));
    for (int index = 1; index <= FieldCount; ++index)
        buildFieldRow(c.Panel1, c, index, insertIcon);

    c.Panel2 = makePanel(c.TabSheet1, "Panel2");
    row->addWidget(c.Panel1);
    row->addWidget(c.Panel2, 1);

    auto* column = stackLayout(c.Panel2);
    c.Panel3 = makePanel(c.Panel2, "Panel3");
    c.Panel3->setFixedHeight(ToolPanelHeight);
    c.ToolBar1 = makeToolBar(c.Panel3, "ToolBar1", 2);
    c.RichEdit1 = makeTextView(c.Panel2, "RichEdit1");
    column->addWidget(c.Panel3);
    column->addWidget(c.RichEdit1, 1);

    c.NewBtn = addButton(c.ToolBar1, "NewBtn", 0, "新規作成");
    c.OpenBtn = addButton(c.ToolBar1, "OpenBtn", 1, "ﾌｧｲﾙ開く");
    c.SaveBtn = addButton(c.ToolBar1, "SaveBtn", 2, "ﾌｧｲﾙ保存");
    addSeparator(c.ToolBar1, "ToolButton5", 8);
    c.CutBtn = addButton(c.ToolBar1, "CutBtn", 3, "切り取り");
    c.CopyBtn = addButton(c.ToolBar1, "CopyBtn", 4, "コピー");
    c.PasteBtn = addButton(c.ToolBar1, "PasteBtn", 5, "貼り付け");
    addSeparator(c.ToolBar1, "ToolButton1", 13);
    c.TextSetBtn = addButton(c.ToolBar1, "TextSetBtn", 10, "編集シートオプション");
    c.ReflashBtn = addButton(c.ToolBar1, "ReflashBtn", 9, "表示の更新");
    c.HelpBtn = addButton(c.ToolBar1, "HelpBtn", 8, "ﾍﾙﾌﾟ");
    c.AboutBtn = addButton(c.ToolBar1, "AboutBtn", 7, "ﾊﾞｰｼﾞｮﾝ情報");
    // Nothing is selected at start, so there is nothing to cut or copy.
    c.CutBtn->setEnabled(false);
    c.CopyBtn->setEnabled(false);

    c.PopupMenu1 = named(new QMenu(&window), "PopupMenu1");
    c.Cut1 = makeMenuItem(window, c.PopupMenu1, "Cut1", "切り取り(&T)", QKeySequence(Qt::CTRL | Qt::Key_X), 3);
    c.Copy1 = makeMenuItem(window, c.PopupMenu1, "Copy1", "ｺﾋﾟｰ(&C)", QKeySequence(Qt::CTRL | Qt::Key_C), 4);
    c.Paste1 = makeMenuItem(window, c.PopupMenu1, "Paste1", "貼り付け(&P)", QKeySequence(Qt::CTRL | Qt::Key_V), 5);
    buildDateMenu(window, c);
}

void buildResultPage(LarkpostControls& c)
{
    auto* column = stackLayout(c.TabSheet2);
    c.Panel4 = makePanel(c.TabSheet2, "Panel4");
    c.Panel4->setFixedHeight(ToolPanelHeight);
    c.ToolBar2 = makeToolBar(c.Panel4, "ToolBar2", 6);
    c.Panel5 = makePanel(c.TabSheet2, "Panel5");
    column->addWidget(c.Panel4);
    column->addWidget(c.Panel5, 1);

    c.RichEdit2 = makeTextView(c.Panel5, "RichEdit2");
    c.RichEdit2->setReadOnly(true);
    stackLayout(c.Panel5)->addWidget(c.RichEdit2);

    c.AllCopyBtn = addButton(c.ToolBar2, "AllCopyBtn", 4, "すべてコピー");
    addSeparator(c.ToolBar2, "ToolButton2", 16);
    c.MailBtn = addButton(c.ToolBar2, "MailBtn", 6, "メールソフト起動");
}

} // namespace

LarkpostControls buildLarkpostControls(QWidget& window)
{
    LarkpostControls c;
    window.setObjectName(QStringLiteral("LarkpostFrm"));
    window.setWindowTitle(QStringLiteral("Larkpost"));
    window.setFont(programFont());
    window.resize(691, 469);

    c.PageControl1 = named(new QTabWidget(&window), "PageControl1");
    QVBoxLayout* windowLayout = stackLayout(&window);
    // The window takes any size the user or the settings file gives it; the
    // controls inside make no minimum of the window.
    windowLayout->setSizeConstraint(QLayout::SetNoConstraint);
    windowLayout->addWidget(c.PageControl1);
    c.TabSheet1 = named(new QWidget, "TabSheet1");
    c.TabSheet2 = named(new QWidget, "TabSheet2");
    c.PageControl1->addTab(c.TabSheet1, QStringLiteral("編集シート"));
    c.PageControl1->addTab(c.TabSheet2, QStringLiteral("結果表示"));

    buildEditPage(window, c);
    buildResultPage(c);

    // Tab and Enter go from field 1 to field 10, then into the template view.
    QWidget* previous = nullptr;
    for (QComboBox* field : c.fields) {
        if (previous)
            QWidget::setTabOrder(previous, field);
        previous = field;
    }
    QWidget::setTabOrder(previous, c.RichEdit1);
    return c;
}

int LarkpostControls::fieldIndexOf(const QObject* control) const
{
    for (int index = 1; index <= FieldCount; ++index)
        if (fields[index] == control)
            return index;
    return 0;
}
