#pragma once
// The reply sheet as the main window shows it: the ten field rows (title,
// field, caption, insert button) are a view of one Sheet. Typing writes the
// sheet; leaving a field lets the sheet apply the amount rules and shows the
// rows it changed; the options (titles, saved strings, comma flags) are set on
// the sheet and shown. No value is read back from a control. The controls keep
// their names and the field's "Tag" (its comma flag) for whoever looks them up.

#include "app/LarkpostLayout.h"
#include "reply/Sheet.h"

#include <QObject>

namespace larkpost {

class SheetView : public QObject {
    Q_OBJECT

public:
    // `controls` are the window's, built before the view; they outlive it.
    SheetView(const LarkpostControls& controls, QObject* parent);

    const Sheet& sheet() const { return sheet_; }
    // The sheet itself, for whoever fills it (the orders); showTexts() then
    // brings the rows up to date.
    Sheet& sheet() { return sheet_; }

    // Leaving field `index` (1..10).
    void leave(int index);
    // Every field row shows the sheet's text.
    void showTexts();
    // The options from the settings file or the options dialog. A field's list
    // of saved strings changes while the text in the field stays.
    void setOptions(const FieldOptions& options);
    // Each caption label ("（$cw01$）" ...) in its field's highlight colour.
    void colourCaptions(const HighlightColours& colours);

private:
    void showText(int index);

    const LarkpostControls& controls_;
    Sheet sheet_;
};

} // namespace larkpost
