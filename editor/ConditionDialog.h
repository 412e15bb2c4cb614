#pragma once
// The "条件" dialog of the template's pop-up menu: a field, a comparison, a
// value, the text when the condition holds and the text otherwise.

#include "editor/ConditionInsertion.h"

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace larkpost {

class ConditionDialog : public QDialog {
    Q_OBJECT
public:
    // `titles` names the fields in the list beside their placeholders.
    ConditionDialog(const FieldTitles& titles, QWidget* parent);

    ConditionChoice choice() const;

private:
    void updateControls();

    QComboBox* field_;
    QComboBox* comparison_;
    QLineEdit* value_;
    QLabel* valueProblem_;
    QPlainTextEdit* whenHolds_;
    QPlainTextEdit* otherwise_;
    QDialogButtonBox* buttons_;
};

} // namespace larkpost
