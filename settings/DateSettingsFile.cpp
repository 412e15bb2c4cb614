/*
 * Fills DateSettings from the [Date] section, leaving the default format where none is given. An
 * entry that is no date does not stop the reading: the first is named in the error, later ones are
 * just left out.
 */
#include "settings/DateSettingsFile.h"

#include "settings/ProfileFile.h"

namespace larkpost {
namespace {

const QString DateSection = QStringLiteral("Date");

} // namespace

DateSettingsLoadResult readDateSettings(const ProfileFile& file)
{
    DateSettingsLoadResult result;
    DateSettings& settings = result.settings;
    // An empty format would write nothing: it means the default.
    const QString format = file.readString(DateSection, QStringLiteral("Format"));
    if (!format.isEmpty())
        settings.format = format;

    const QString daysOff = file.readString(DateSection, QStringLiteral("DaysOff"));
    for (const QString& entry : daysOff.split(u',', Qt::SkipEmptyParts)) {
        const QString text = entry.trimmed();
        // SkipEmptyParts keeps an entry made of blanks, which is empty only once trimmed.
        if (text.isEmpty())
            continue;
        // A day the calendar lacks, such as 30 February, also gives an invalid date.
        const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        if (day.isValid())
            settings.daysOff.append(day);
        else if (result.error.isEmpty())
            result.error = QStringLiteral("'%1' in [Date] DaysOff is not a date of the form YYYY-MM-DD").arg(text);
    }
    return result;
}

} // namespace larkpost
