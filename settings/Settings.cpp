#include "Settings.h"

#include "ProfileFile.h"
#include "ProfileValues.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace larkpost {
namespace {

const QString WindowSection = QStringLiteral("Window");
const QString ColourSection = QStringLiteral("SetColor");
const QString TitleSection = QStringLiteral("SetText");
const QString DirSection = QStringLiteral("Dir");
const QString CommaSection = QStringLiteral("Currency");
const QString CountKey = QStringLiteral("Count");
const QString LastOpenKey = QStringLiteral("LastOpen");

// Colour key k of the reading order: 0 is "Def", 1..10 the fields.
QString colourKey(int k)
{
    return k == 0 ? QStringLiteral("Def") : fieldName(k);
}

template <typename Values>   // SettingsValues, const or not
auto& colourOf(Values& values, int k)
{
    return k == 0 ? values.defaultTextColour : values.highlightColours[k];
}

QString titleKey(int index)
{
    return QStringLiteral("Label%1").arg(index);
}

QString commaKey(int index)
{
    return QStringLiteral("Check%1").arg(index);
}

// The highest saved-string key ("0", "1", ...) below count present in the
// section, or -1.
qint64 highestSavedStringKey(const ProfileFile& file, const QString& section, int count)
{
    qint64 highest = -1;
    for (const QString& name : file.keyNames(section)) {
        bool ok = false;
        const qint64 index = name.toLongLong(&ok);
        // Only the plain decimal form names a key that the reading asks for.
        if (ok && index >= 0 && index < count && QString::number(index) == name)
            highest = std::max(highest, index);
    }
    return highest;
}

QStringList readSavedStrings(const ProfileFile& file, const QString& section)
{
    const int count = file.readInteger(section, CountKey, 0);
    QStringList strings;
    if (count <= 0)
        return strings;
    // Missing keys read as empty strings; a count far beyond the keys present
    // makes up at most MaxMissingSavedStrings of them past the last one.
    const qint64 present = highestSavedStringKey(file, section, count) + 1;
    const qint64 wanted = std::min<qint64>(count, present + MaxMissingSavedStrings);
    strings.reserve(qsizetype(wanted));
    for (qint64 k = 0; k < present; ++k)
        strings.append(file.readString(section, QString::number(k)));
    // No key lies past the last one present: those are all empty.
    strings.resize(qsizetype(wanted));
    return strings;
}

} // namespace

SettingsLoadResult readSettings(const ProfileFile& file, const QString& programFilePath)
{
    SettingsLoadResult result;
    SettingsValues& values = result.values;
    values.lastOpen = programFilePath;

    values.windowState = file.readInteger(WindowSection, QStringLiteral("State"), WindowStateNormal);
    if (values.windowState == WindowStateNormal) {
        WindowPlacement& placement = values.placement;
        placement.top = file.readInteger(WindowSection, QStringLiteral("Top"), placement.top);
        placement.left = file.readInteger(WindowSection, QStringLiteral("Left"), placement.left);
        placement.width = file.readInteger(WindowSection, QStringLiteral("Width"), placement.width);
        placement.height = file.readInteger(WindowSection, QStringLiteral("Height"), placement.height);
    }

    for (int k = 0; k < ColourKeyCount; ++k) {
        TColor& colour = colourOf(values, k);
        const QString text = file.readString(ColourSection, colourKey(k), colourToText(colour));
        const auto converted = colourFromText(text);
        if (!converted) {
            // Reading stops here; the rest keeps its built-in values.
            result.extent.coloursRead = k;
            result.error = invalidIntegerMessage(text);
            return result;
        }
        colour = *converted;
    }

    for (int index = 1; index <= FieldCount; ++index)
        values.fieldOptions.titles[index] = file.readString(TitleSection, titleKey(index), values.fieldOptions.titles[index]);

    values.lastOpen = file.readString(DirSection, LastOpenKey, programFilePath);

    for (int index = 1; index <= FieldCount; ++index)
        values.fieldOptions.savedStrings[index] = readSavedStrings(file, fieldName(index));

    for (int index = FirstCommaField; index <= FieldCount; ++index)
        values.fieldOptions.commaFlags[index] = file.readInteger(CommaSection, commaKey(index), DefaultCommaFlag);

    return result;
}

void writeSettings(ProfileFile& file, const SettingsValues& values, const ReadExtent& extent)
{
    // A maximised window keeps the placement it had before.
    if (values.windowState != WindowStateMaximised) {
        file.writeInteger(WindowSection, QStringLiteral("Top"), values.placement.top);
        file.writeInteger(WindowSection, QStringLiteral("Left"), values.placement.left);
        file.writeInteger(WindowSection, QStringLiteral("Width"), values.placement.width);
        file.writeInteger(WindowSection, QStringLiteral("Height"), values.placement.height);
    }

    for (int k = 0; k < extent.coloursRead; ++k)
        file.writeString(ColourSection, colourKey(k), colourToText(colourOf(values, k)));

    file.writeInteger(WindowSection, QStringLiteral("State"), values.windowState);

    // What comes after a colour that could not be read was never read either:
    // the stored values stay.
    if (!extent.complete())
        return;

    for (int index = 1; index <= FieldCount; ++index)
        file.writeString(TitleSection, titleKey(index), values.fieldOptions.titles[index]);

    file.writeString(DirSection, LastOpenKey, values.lastOpen);

    for (int index = 1; index <= FieldCount; ++index) {
        const QString section = fieldName(index);
        const QStringList& strings = values.fieldOptions.savedStrings[index];
        file.writeInteger(section, CountKey, int(strings.size()));
        if (index >= FirstCommaField)
            file.writeInteger(CommaSection, commaKey(index), values.fieldOptions.commaFlags[index]);
        for (qsizetype k = 0; k < strings.size(); ++k)
            file.writeString(section, QString::number(k), strings[k]);
    }
}

Result<void> saveSettings(const QString& settingsPath, const SettingsValues& values, const ReadExtent& extent)
{
    const auto unableToWrite = [&settingsPath](const QString& reason) {
        return Failure{QStringLiteral("Unable to write to %1 (%2)").arg(settingsPath, reason)};
    };
    // The file is read again at exit, so that keys another copy of the program
    // wrote in the meantime are kept. A file that cannot be read is not saved
    // over: its keys would be lost.
    Result<ProfileFile> file = readProfileFile(settingsPath);
    if (!file)
        return unableToWrite(file.error());
    writeSettings(*file, values, extent);
    QDir().mkpath(QFileInfo(settingsPath).absolutePath());
    if (const Result<void> written = writeProfileFile(settingsPath, *file); !written)
        return unableToWrite(written.error());
    return {};
}

QString lastOpenToWrite(const QString& currentTemplateFile, const QString& lastOpenRead)
{
    return currentTemplateFile.isEmpty() ? lastOpenRead : currentTemplateFile;
}

} // namespace larkpost
