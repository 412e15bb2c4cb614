/*
 * Builds the form that collects a ConditionChoice and keeps OK in step with what is entered. The
 * constructor creates the widgets, fills the two lists and then connects the signals. From there
 * each change of comparison or value runs updateControls(), which reads the form through choice()
 * and enables or disables the value box and OK. The widgets themselves hold the state, so choice()
 * can be called at any time after construction.
 */
#include "editor/ConditionDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace larkpost {
namespace {

QPlainTextEdit* makeTextBox(QWidget* parent, const char* name)
{
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    // Tab moves on to the next control instead of typing a tab character into the text.
    box->setTabChangesFocus(true);
    box->setFixedHeight(box->fontMetrics().lineSpacing() * 4);
    return box;
}

} // namespace

ConditionDialog::ConditionDialog(const FieldTitles& titles, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ConditionDialog"));
    setWindowTitle(QStringLiteral("条件"));
    field_ = new QComboBox(this);
    field_->setObjectName(QStringLiteral("ConditionField"));
    // Fields count from 1 while list rows count from 0, so each entry carries its field number as
    // item data: row 0 holds 1.
    for (int index = 1; index <= FieldCount; ++index)
        field_->addItem(QStringLiteral("%1（%2）").arg(placeholder(index), titles[index]), index);

    comparison_ = new QComboBox(this);
    comparison_->setObjectName(QStringLiteral("ConditionComparison"));
    // Each caption is paired with its test, which becomes the entry's item data. Rows can
    // therefore be reordered without touching choice(); the first row is the one selected at the
    // start.
    static constexpr struct {
        const char16_t* caption;
        BlockCondition::Test test;
    } kComparisons[] = {
        {u"空でない", BlockCondition::NotBlank},  {u"空", BlockCondition::Blank},
        {u"＝ 値と等しい", BlockCondition::Equal}, {u"≠ 値と異なる", BlockCondition::NotEqual},
        {u"＜ 値より小さい", BlockCondition::Less}, {u"≦ 値以下", BlockCondition::LessOrEqual},
        {u"＞ 値より大きい", BlockCondition::Greater}, {u"≧ 値以上", BlockCondition::GreaterOrEqual},
    };
    for (const auto& item : kComparisons)
        comparison_->addItem(QString::fromUtf16(item.caption), item.test);

    value_ = new QLineEdit(this);
    value_->setObjectName(QStringLiteral("ConditionValue"));
    valueProblem_ = new QLabel(QStringLiteral("値に「$」と改行は使えません。"), this);
    whenHolds_ = makeTextBox(this, "ConditionWhenHolds");
    otherwise_ = makeTextBox(this, "ConditionOtherwise");
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons_->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons_->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("項目"), field_);
    form->addRow(QStringLiteral("比較"), comparison_);
    form->addRow(QStringLiteral("値"), value_);
    form->addRow(QString(), valueProblem_);
    form->addRow(QStringLiteral("成り立つときの文"), whenHolds_);
    form->addRow(QStringLiteral("そうでないときの文"), otherwise_);
    form->addRow(buttons_);

    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(comparison_, &QComboBox::currentIndexChanged, this, &ConditionDialog::updateControls);
    connect(value_, &QLineEdit::textChanged, this, &ConditionDialog::updateControls);
    // The lists were filled before the signals were connected, so nothing has set the first state
    // yet. With the first row, NotBlank, the value box starts disabled and OK enabled.
    updateControls();
}

// The value is asked for only by the comparisons; one a token cannot hold
// keeps the dialog from closing with OK, and says why.
void ConditionDialog::updateControls()
{
    // choice() reads all the input widgets, so this must not run before the constructor has
    // created them.
    const BlockCondition::Test test = choice().condition.test;
    const bool compares = test != BlockCondition::NotBlank && test != BlockCondition::Blank;
    value_->setEnabled(compares);
    // A value that the test ignores cannot block OK: "a$b" disables it under Equal, and switching
    // to Blank enables it again.
    const bool valid = !compares || isValidConditionValue(value_->text());
    valueProblem_->setVisible(!valid);
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(valid);
}

ConditionChoice ConditionDialog::choice() const
{
    ConditionChoice choice;
    choice.condition.field = field_->currentData().toInt();
    choice.condition.test = static_cast<BlockCondition::Test>(comparison_->currentData().toInt());
    // Returned as typed, even when the test is Blank or NotBlank and the box is disabled.
    choice.condition.value = value_->text();
    choice.whenHolds = whenHolds_->toPlainText();
    choice.otherwise = otherwise_->toPlainText();
    return choice;
}

} // namespace larkpost
