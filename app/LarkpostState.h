#pragma once
// What the main window's unit keeps for the whole run besides its controls and
// its settings. It outlives the window: the window's destruction writes the
// template's file name into the settings, and only afterwards is this state
// released.

#include <QString>

struct LarkpostState {
    // The template's file; empty while the template has none.
    QString templateFileName;
    // The orders file; empty: the one in the user's data folder.
    QString ordersDatabasePath;
};
