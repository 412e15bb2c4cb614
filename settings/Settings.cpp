#include "settings/Settings.h"

#include "settings/ProfileFile.h"
#include "settings/ProfileValues.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <optional>
#include <vector>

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

// "Label1", ..., or "Check1", ...: made once, since every read and write of
// the settings asks for them.
FieldTexts numberedKeys(QStringView prefix)
{
    FieldTexts keys;
    for (int index = 1; index <= FieldCount; ++index)
        keys[index] = prefix.toString() + QString::number(index);
    return keys;
}

const QString& titleKey(int index)
{
    static const FieldTexts keys = numberedKeys(u"Label");
    return keys[index];
}

const QString& commaKey(int index)
{
    static const FieldTexts keys = numberedKeys(u"Check");
    return keys[index];
}

// The name of saved string k: "0", "1", ... A field holds up to some
// thousand of them, so the name is written on the stack.
class SavedStringKey {
public:
    explicit SavedStringKey(qint64 k)
    {
        do {
            digits_[--start_] = char16_t(u'0' + k % 10);
            k /= 10;
        } while (k > 0);
    }
    QStringView name() const { return QStringView(digits_ + start_, Size - start_); }

private:
    static constexpr qsizetype Size = 20;
    char16_t digits_[Size];
    qsizetype start_ = Size;
};

// The saved string a key name stands for: only the plain decimal form ("7",
// not "07" or "+7") names a key that reading asks for.
std::optional<qint64> savedStringIndex(QStringView name)
{
    // Counts are 32-bit: a longer name is beyond any of them.
    if (name.isEmpty() || name.size() > 10 || (name.size() > 1 && name.front() == u'0'))
        return std::nullopt;
    qint64 index = 0;
    for (const QChar c : name) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        index = index * 10 + (c.unicode() - u'0');
    }
    return index;
}

// How many saved strings are read from the file: keys 0 up to the last one
// present below count, except that reading stops at a run of more than
// MaxMissingSavedStrings missing keys. A single key far beyond the others
// ("2147483646=") would otherwise make up some billion empty strings.
qint64 savedStringsInFile(const ProfileFile& file, const QString& section, int count)
{
    std::vector<qint64> present;
    for (const QStringView name : file.keyNames(section)) {
        if (const auto index = savedStringIndex(name); index && *index < count)
            present.push_back(*index);
    }
    std::sort(present.begin(), present.end());
    qint64 end = 0;
    for (const qint64 index : present) {
        if (index - end > MaxMissingSavedStrings)
            break;
        end = index + 1;
    }
    return end;
}

QStringList readSavedStrings(const ProfileFile& file, const QString& section)
{
    const int count = file.readInteger(section, CountKey, 0);
    QStringList strings;
    if (count <= 0)
        return strings;
    // Missing keys read as empty strings; a count far beyond the keys present
    // makes up at most MaxMissingSavedStrings of them past the last one read.
    const qint64 inFile = savedStringsInFile(file, section, count);
    const qint64 wanted = std::min<qint64>(count, inFile + MaxMissingSavedStrings);
    strings.reserve(qsizetype(wanted));
    for (qint64 k = 0; k < inFile; ++k)
        strings.append(file.readString(section, SavedStringKey(k).name()));
    // No key is read past that: those are all empty.
    strings.resize(qsizetype(wanted));
    return strings;
}

} // namespace

SettingsLoadResult readSettings(const ProfileFile& file, const QString& lastOpenDefault)
{
    SettingsLoadResult result;
    SettingsValues& values = result.values;
    values.lastOpen = lastOpenDefault;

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

    values.lastOpen = file.readString(DirSection, LastOpenKey, lastOpenDefault);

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
            file.writeString(section, SavedStringKey(k).name(), strings[k]);
    }
}

Result<void> saveSettings(const QString& settingsPath, const SettingsValues& values, const ReadExtent& extent)
{
    return updateSettingsFile(settingsPath, [&](ProfileFile& file) { writeSettings(file, values, extent); });
}

Result<void> updateSettingsFile(const QString& settingsPath, const std::function<void(ProfileFile&)>& write)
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
    write(*file);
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
