#pragma once
// Everything the settings file holds, read when the main window is first
// shown and written when it is destroyed, key by key in a fixed order.

#include "common/Result.h"
#include "reply/ReplySheet.h"
#include "reply/Sheet.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>

namespace larkpost {

class ProfileFile;

// Window states as stored under "Window" "State".
constexpr int WindowStateNormal = 0;
constexpr int WindowStateMinimised = 1;
constexpr int WindowStateMaximised = 2;

// The main window's outer frame on the screen.
struct WindowPlacement {
    int top = 0;
    int left = 0;
    int width = 760;
    int height = 468;

    bool operator==(const WindowPlacement&) const = default;
};

struct SettingsValues {
    int windowState = WindowStateNormal;   // stored as read: 0, 1, 2 or anything else
    WindowPlacement placement;
    TColor defaultTextColour = DefaultTextColour;
    HighlightColours highlightColours = defaultHighlightColours();
    QString lastOpen;                      // the program's own path when not stored
    FieldOptions fieldOptions;

    bool operator==(const SettingsValues&) const = default;
};

// The colour keys in reading order: "Def", then "cw01".."cw10".
constexpr int ColourKeyCount = FieldCount + 1;

// How far the reading got. It stops at a colour text that does not convert:
// the keys read before it hold stored values, the rest built-in ones. The
// writing leaves the keys that were never read alone, so that built-in values
// never replace stored ones.
struct ReadExtent {
    int coloursRead = ColourKeyCount;
    bool complete() const { return coloursRead == ColourKeyCount; }
};

struct SettingsLoadResult {
    SettingsValues values;
    ReadExtent extent;
    QString error;   // the conversion message when reading stopped, else empty
};

// At most this many empty saved strings are made up past the last saved-string
// key read, however large "Count" is; reading stops at a longer run of missing
// keys, so a key far beyond the others is not read.
constexpr int MaxMissingSavedStrings = 1000;

// lastOpenDefault: the last-open path when the file has none.
SettingsLoadResult readSettings(const ProfileFile& file, const QString& lastOpenDefault);
void writeSettings(ProfileFile& file, const SettingsValues& values, const ReadExtent& extent = {});

// Writes the values into the settings file at settingsPath, keeping everything
// else it holds. A failure names the file; the old file stays whole.
Result<void> saveSettings(const QString& settingsPath, const SettingsValues& values, const ReadExtent& extent = {});

// Writes into the settings file at settingsPath what `write` puts into it,
// keeping everything else the file holds; as saveSettings.
Result<void> updateSettingsFile(const QString& settingsPath, const std::function<void(ProfileFile&)>& write);

// "LastOpen" at exit: the current template file when there is one, else the
// value read at start.
QString lastOpenToWrite(const QString& currentTemplateFile, const QString& lastOpenRead);

} // namespace larkpost
