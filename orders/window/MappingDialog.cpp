/*
 * Lets the user assign columns to fields and turns the choices back into a FieldMapping. The
 * constructor builds one list per field plus one each for the identifying and the date column, and
 * selects what the given mapping says. Each item carries a Source as its data, and a header is
 * stored only as the item's text. mapping() therefore asks sourceOf() first and reads the text
 * only for a Column.
 */
#include "orders/window/MappingDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace larkpost::orders {
namespace {

// The item data of a choice: a header, or one of these markers.
enum class Source { None, Column, Note };

QComboBox* choiceList(const QStringList& headers, bool withNote, QWidget* parent)
{
    auto* list = new QComboBox(parent);
    list->addItem(QStringLiteral("（なし）"), QVariant::fromValue(int(Source::None)));
    if (withNote)
        list->addItem(QStringLiteral("（注文のメモ）"), QVariant::fromValue(int(Source::Note)));
    for (const QString& header : headers)
        list->addItem(header, QVariant::fromValue(int(Source::Column)));
    return list;
}

void choose(QComboBox& list, const QString& header)
{
    // A header that is not among the current ones falls back to index 0, the "no column" item,
    // just as an empty one does.
    const int found = header.isEmpty() ? 0 : list.findText(header, Qt::MatchExactly);
    list.setCurrentIndex(found < 0 ? 0 : found);
}

Source sourceOf(const QComboBox& list)
{
    // None is 0, which is also what toInt() gives for missing data.
    return static_cast<Source>(list.currentData().toInt());
}

} // namespace

MappingDialog::MappingDialog(const QStringList& headers, const FieldMapping& mapping, const FieldTitles& titles,
                             QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("MappingDialog"));
    setWindowTitle(QStringLiteral("列の割り当て"));
    auto* form = new QFormLayout;
    for (int field = 1; field <= FieldCount; ++field) {
        QComboBox* list = choiceList(headers, field >= FirstCommaField, this);
        // Padded to two digits: field 3 becomes "MapCw03".
        list->setObjectName(QStringLiteral("MapCw%1").arg(field, 2, 10, QLatin1Char('0')));
        // choiceList() puts the note right after "no column", so its index is 1. That holds only
        // for lists made with withNote, from FirstCommaField on; in the others index 1 is the
        // first header.
        if (field == mapping.noteField)
            list->setCurrentIndex(1);
        else
            choose(*list, mapping.headers[field]);
        fieldChoices_[field] = list;
        // Both values go into one arg() call, so a "%2" inside a title is not taken for a place to
        // fill.
        form->addRow(QStringLiteral("%1（$%2$）").arg(titles[field], fieldName(field)), list);
    }
    idChoice_ = choiceList(headers, false, this);
    idChoice_->setObjectName(QStringLiteral("MapId"));
    // Changes only the text; the item's data stays None, so mapping() still reads it as no column.
    idChoice_->setItemText(0, QStringLiteral("（行全体）"));
    choose(*idChoice_, mapping.idHeader);
    form->addRow(QStringLiteral("注文を見分ける列"), idChoice_);
    dateChoice_ = choiceList(headers, false, this);
    dateChoice_->setObjectName(QStringLiteral("MapDate"));
    dateChoice_->setItemText(0, QStringLiteral("（なし: 取り込んだ日）"));
    choose(*dateChoice_, mapping.dateHeader);
    form->addRow(QStringLiteral("落札日の列"), dateChoice_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("各項目に入れる列を選んでください。この割り当ては同じ見出しの"
                                                "ファイルに次から使われます。"),
                                 this));
    layout->addLayout(form);
    layout->addWidget(buttons);
}

FieldMapping MappingDialog::mapping() const
{
    FieldMapping result;
    for (int field = 1; field <= FieldCount; ++field) {
        const QComboBox& list = *fieldChoices_[field];
        switch (sourceOf(list)) {
        case Source::Column:
            result.headers[field] = list.currentText();
            break;
        case Source::Note:
            result.noteField = field;
            break;
        case Source::None:
            break;
        }
    }
    // For None the header is left alone: currentText() would be the label "（行全体）", which is not a
    // column of the file.
    if (sourceOf(*idChoice_) == Source::Column)
        result.idHeader = idChoice_->currentText();
    if (sourceOf(*dateChoice_) == Source::Column)
        result.dateHeader = dateChoice_->currentText();
    return result;
}

} // namespace larkpost::orders
