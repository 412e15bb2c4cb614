#pragma once
// TTextSetFrm: the field options dialog. One page per field ("cw01".."cw10")
// with the field's title, its saved strings (one per line) and, on pages 6 to
// 10, its comma flag. The dialog checks nothing; only OK hands the values back.

#include "settings/Settings.h"

#include <QDialog>
#include <array>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace larkpost {

class TTextSetFrm : public QDialog {
    Q_OBJECT

public:
    explicit TTextSetFrm(QWidget* parent = nullptr);

    // Shows the values: an odd comma flag ticks its box.
    void setOptions(const FieldOptions& options);
    // The values as edited: a ticked box gives the comma flag 1, else 0; the
    // flags of fields 1 to 5 are those that were shown.
    FieldOptions options() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate();
    QWidget* createPage(int index);

    QTabWidget* PageControl1 = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    SheetArray<QLineEdit*> titles_;
    SheetArray<QPlainTextEdit*> memos_;
    SheetArray<QCheckBox*> checks_; // null for fields 1 to 5
    CommaFlags shownFlags_{};
};

// The options button of the main window: shows the dialog modally with the
// current values and returns the edited ones when the user confirms with OK.
std::optional<FieldOptions> editFieldOptions(QWidget* parent, const FieldOptions& current);

} // namespace larkpost
