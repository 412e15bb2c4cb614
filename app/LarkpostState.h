#pragma once
// What the main window is given by whoever starts it, besides its settings
// file: where the orders file is (tests point it elsewhere).

#include <QString>

struct LarkpostState {
    // The orders file; empty: the one in the user's data folder.
    QString ordersDatabasePath;
};
