#pragma once
// Choosing which column fills each field, and which column names an order.
// Each field's choice is a list named "MapCw01".."MapCw10": no column, a
// header, or (free fields only) the order's own note; the identifying column
// is "MapId" (none: the whole row names the order), the 落札日 column
// "MapDate" (none: the day of the import).

#include "saleslist/FieldMapping.h"

#include <QDialog>
#include <array>

class QComboBox;

namespace larkpost::orders {

class MappingDialog : public QDialog {
    Q_OBJECT

public:
    MappingDialog(const QStringList& headers, const FieldMapping& mapping, const FieldTitles& titles,
                  QWidget* parent = nullptr);

    FieldMapping mapping() const;

private:
    SheetArray<QComboBox*> fieldChoices_;
    QComboBox* idChoice_ = nullptr;
    QComboBox* dateChoice_ = nullptr;   // the column read as the order's 落札日
};

} // namespace larkpost::orders
