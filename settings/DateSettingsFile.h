#pragma once
// The settings file's "Date" section: "Format" (a Qt date format) and
// "DaysOff" (the user's own days off, "YYYY-MM-DD" separated by commas).
// Only read: nothing writes the section, so a settings file without it
// stays exactly as it was, and one with it keeps it as the user wrote it.

#include "reply/ReplyDates.h"

#include <QString>

namespace larkpost {

class ProfileFile;

struct DateSettingsLoadResult {
    DateSettings settings;
    // The first day off that does not read, named in a message; the others
    // are still taken.
    QString error;
};

DateSettingsLoadResult readDateSettings(const ProfileFile& file);

} // namespace larkpost
