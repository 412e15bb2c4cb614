#pragma once
// What the main window's unit keeps for the whole run besides its controls.
// It outlives the window: the settings are written when the window is
// destroyed, and only afterwards is this state released.

#include "ReplySheet.h"

#include <QString>

struct LarkpostState {
    // The colour of ordinary template text.
    larkpost::TColor defaultTextColour = larkpost::DefaultTextColour;
    // Each field's placeholders are shown in its colour; index 0 is field 1.
    larkpost::HighlightColours highlightColours = larkpost::defaultHighlightColours();
    // The open dialog starts in this path's folder.
    QString lastOpenPath;
    // The orders file; empty: the one in the user's data folder.
    QString ordersDatabasePath;

    larkpost::TColor highlightColour(int fieldIndex) const;
};
