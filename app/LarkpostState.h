#pragma once
// What the main window is given by whoever starts it, besides its settings
// file: where the orders file is (tests point it elsewhere), and whether the
// settings file lies beside the program.

#include <QString>

struct LarkpostState {
    // The orders file; empty: the one in the user's data folder.
    QString ordersDatabasePath;
    // A portable copy keeps its settings beside itself, and a first run's open
    // dialog starts in the program's folder. An installed copy keeps them in
    // the user's folder, and its dialogs start in the user's own folders.
    bool settingsBesideProgram = true;
};
