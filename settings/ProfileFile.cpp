#include "ProfileFile.h"

#include "Cp932.h"
#include "FileIo.h"
#include "ProfileValues.h"

#include <QFileInfo>

#include <algorithm>

namespace larkpost {
namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// Only spaces and tabs: an ideographic space belongs to the value.
QStringView trimBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

QString folded(QStringView name)
{
    return trimBlanks(name).toString().toCaseFolded();
}

// The entry for `name` in a map keyed by folded names. The ASCII names the
// program itself reads and writes are folded into a buffer on the stack and
// looked up without a copy: a settings file takes some hundred look-ups.
template <typename Map>
typename Map::const_iterator findFolded(const Map& map, QStringView name)
{
    constexpr qsizetype BufferSize = 64;
    const QStringView trimmed = trimBlanks(name);
    if (trimmed.size() > BufferSize
        || std::any_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c.unicode() >= 0x80; }))
        return map.constFind(folded(name));
    QChar buffer[BufferSize];
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const char16_t c = trimmed[i].unicode();
        buffer[i] = QChar(c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c);
    }
    return map.constFind(QString::fromRawData(buffer, trimmed.size()));
}

// The name of a "[name]" line, or nothing for any other line.
std::optional<QStringView> sectionName(QStringView line)
{
    const QStringView trimmed = trimBlanks(line);
    if (!trimmed.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = trimmed.indexOf(u']');
    if (close < 0)
        return std::nullopt;
    return trimBlanks(trimmed.sliced(1, close - 1));
}

// The position of "=" in a key line; -1 for blank lines, comments and lines
// without "=".
qsizetype keyLineEquals(QStringView line)
{
    const QStringView trimmed = trimBlanks(line);
    if (trimmed.isEmpty() || trimmed.startsWith(u';'))
        return -1;
    return line.indexOf(u'=');
}

// Appends a value to a key's line. A line break inside the value would end the
// line and start another, possibly a section of its own; it is stored as a blank.
void appendValue(QString& line, QStringView value)
{
    const qsizetype start = line.size();
    line += value;
    QChar* const characters = line.data();
    for (qsizetype i = start; i < line.size(); ++i) {
        if (characters[i] == u'\r' || characters[i] == u'\n')
            characters[i] = u' ';
    }
}

} // namespace

ProfileFile::ProfileFile()
{
    sections_.emplace_back();   // the lines before the first section
}

ProfileFile::ProfileFile(QByteArrayView bytes)
    : ProfileFile()
{
    DecodedText decoded = decodeFileBytes(bytes, /*acceptUtf8WithoutBom=*/false);
    encoding_ = decoded.encoding;
    parse(decoded.text);
}

void ProfileFile::parse(QStringView text)
{
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        const QStringView line = text.sliced(start, end - start);
        start = end;
        if (start < text.size())
            start += text.sliced(start).startsWith(u"\r\n") ? 2 : 1;

        if (const auto name = sectionName(line)) {
            Section section;
            section.lines.push_back({line.toString(), -1});
            sections_.push_back(std::move(section));
            // Of sections with the same name the first one counts.
            const QString key = name->toString().toCaseFolded();
            if (!sectionIndex_.contains(key))
                sectionIndex_.insert(key, qsizetype(sections_.size() - 1));
            continue;
        }
        Section& section = sections_.back();
        const qsizetype equals = keyLineEquals(line);
        if (equals >= 0) {
            const QString key = folded(line.first(equals));
            // Of duplicate keys the first one counts.
            if (!key.isEmpty() && !section.keys.contains(key))
                section.keys.insert(key, qsizetype(section.lines.size()));
        }
        section.lines.push_back({line.toString(), equals});
    }
}

const ProfileFile::Section* ProfileFile::findSection(QStringView name) const
{
    const auto it = findFolded(sectionIndex_, name);
    return it == sectionIndex_.cend() ? nullptr : &sections_[std::size_t(*it)];
}

const ProfileFile::Line* ProfileFile::findKey(QStringView section, QStringView key) const
{
    const Section* found = findSection(section);
    if (!found)
        return nullptr;
    const auto it = findFolded(found->keys, key);
    return it == found->keys.cend() ? nullptr : &found->lines[std::size_t(*it)];
}

QString ProfileFile::readString(QStringView section, QStringView key, QStringView defaultValue) const
{
    const Line* line = findKey(section, key);
    if (!line)
        return defaultValue.toString();
    QStringView value = trimBlanks(QStringView(line->text).sliced(line->equalsAt + 1));
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        value = value.sliced(1, value.size() - 2);
    return cp932::leftBytes(value, MaxValueBytes).toString();
}

int ProfileFile::readInteger(QStringView section, QStringView key, int defaultValue) const
{
    // A missing key reads as the empty text, which does not convert either.
    return profileIntegerFromText(readString(section, key)).value_or(defaultValue);
}

QStringList ProfileFile::keyNames(QStringView section) const
{
    QStringList names;
    if (const Section* found = findSection(section)) {
        for (const Line& line : found->lines) {
            if (line.equalsAt >= 0)
                names.append(trimBlanks(QStringView(line.text).first(line.equalsAt)).toString());
        }
    }
    return names;
}

ProfileFile::Section& ProfileFile::sectionForWriting(QStringView name)
{
    if (const auto it = findFolded(sectionIndex_, name); it != sectionIndex_.cend())
        return sections_[std::size_t(*it)];
    Section section;
    section.lines.push_back({u'[' + name.toString() + u']', -1});
    sections_.push_back(std::move(section));
    sectionIndex_.insert(folded(name), qsizetype(sections_.size() - 1));
    return sections_.back();
}

void ProfileFile::writeString(QStringView section, QStringView key, QStringView value)
{
    Section& target = sectionForWriting(section);
    if (const auto it = findFolded(target.keys, key); it != target.keys.cend()) {
        Line& line = target.lines[std::size_t(*it)];
        line.text.truncate(line.equalsAt + 1);
        appendValue(line.text, value);
        return;
    }
    // A new key goes after the section's last non-blank line, so that the
    // blank lines between sections stay where they are. Only blank lines
    // follow it, so the indices of the keys already there do not move.
    auto at = target.lines.end();
    while (at - 1 != target.lines.begin() && trimBlanks((at - 1)->text).isEmpty())
        --at;
    const auto index = qsizetype(at - target.lines.begin());
    QString text = key.toString() + u'=';
    appendValue(text, value);
    target.lines.insert(at, {std::move(text), key.size()});
    target.keys.insert(folded(key), index);
}

void ProfileFile::writeInteger(QStringView section, QStringView key, int value)
{
    writeString(section, key, QString::number(value));
}

QString ProfileFile::text() const
{
    QString text;
    for (const Section& section : sections_) {
        for (const Line& line : section.lines) {
            text += line.text;
            text += QLatin1String("\r\n");
        }
    }
    return text;
}

QByteArray ProfileFile::bytes() const
{
    return encodeText(text(), encoding_, /*acceptUtf8WithoutBom=*/false).bytes;
}

Result<ProfileFile> readProfileFile(const QString& path)
{
    if (!QFileInfo::exists(path))
        return ProfileFile();
    const Result<QByteArray> bytes = readFileBytes(path);
    if (!bytes)
        return Failure{bytes.error()};
    return ProfileFile(*bytes);
}

ProfileFile readProfileFileOrEmpty(const QString& path)
{
    Result<ProfileFile> read = readProfileFile(path);
    return read ? std::move(*read) : ProfileFile();
}

Result<void> writeProfileFile(const QString& path, const ProfileFile& file)
{
    return writeFileAtomically(path, file.bytes());
}

} // namespace larkpost
