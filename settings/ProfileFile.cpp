#include "settings/ProfileFile.h"

#include "platform/Cp932.h"
#include "platform/FileIo.h"
#include "settings/ProfileValues.h"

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

char16_t asciiLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

bool isAscii(QStringView name)
{
    return std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// The entry for `name` in a map of names. Names with other characters than
// ASCII are looked up by their folded form.
template <typename Map>
typename Map::const_iterator findName(const Map& map, QStringView name)
{
    const QStringView trimmed = trimBlanks(name);
    if (isAscii(trimmed))
        return map.constFind({trimmed});
    const QString folded = trimmed.toString().toCaseFolded();
    return map.constFind({folded});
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

// A value as a key's line holds it. A line break inside the value would end
// the line and start another, possibly a section of its own; it is stored as a
// blank.
QString lineValue(QStringView value)
{
    QString text = value.toString();
    std::replace_if(text.begin(), text.end(), [](QChar c) { return c == u'\r' || c == u'\n'; }, u' ');
    return text;
}

QString rawText(QStringView text)
{
    return QString::fromRawData(text.data(), text.size());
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
    source_ = std::move(decoded.text);
    parse();
}

bool ProfileFile::Name::operator==(const Name& other) const noexcept
{
    return text.size() == other.text.size()
        && std::equal(text.begin(), text.end(), other.text.begin(),
                      [](QChar a, QChar b) { return asciiLower(a.unicode()) == asciiLower(b.unicode()); });
}

size_t ProfileFile::Name::hash(size_t seed) const noexcept
{
    quint64 hash = seed;
    for (const QChar c : text)
        hash = hash * 31 + asciiLower(c.unicode());
    // The hash table probes neighbouring buckets: names in sequence ("1",
    // "2", ...) would fill runs of them unless the bits are mixed.
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdULL;
    hash ^= hash >> 33;
    hash *= 0xc4ceb9fe1a85ec53ULL;
    hash ^= hash >> 33;
    return size_t(hash);
}

// The key for a name that stays where it is (a line's head): the name itself
// when it is all ASCII, else a folded copy.
ProfileFile::Name ProfileFile::keyOf(QStringView stableName)
{
    if (isAscii(stableName))
        return {stableName};
    foldedNames_.push_back(stableName.toString().toCaseFolded());
    return {foldedNames_.back()};
}

void ProfileFile::parse()
{
    const QStringView text = source_;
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
            section.lines.push_back({.head = rawText(line)});
            sections_.push_back(std::move(section));
            // Of sections with the same name the first one counts.
            if (findName(sectionIndex_, *name) == sectionIndex_.cend())
                sectionIndex_.insert(keyOf(*name), qsizetype(sections_.size() - 1));
            continue;
        }
        Section& section = sections_.back();
        const qsizetype equals = keyLineEquals(line);
        if (equals < 0) {
            section.lines.push_back({.head = rawText(line)});
            continue;
        }
        if (const QStringView key = trimBlanks(line.first(equals)); !key.isEmpty()) {
            // Of duplicate keys the first one counts: one look-up finds the
            // key's entry or makes it.
            const qsizetype known = section.keys.size();
            qsizetype& first = section.keys[keyOf(key)];
            if (section.keys.size() != known)
                first = qsizetype(section.lines.size());
        }
        section.lines.push_back(
            {.head = rawText(line.first(equals + 1)), .value = rawText(line.sliced(equals + 1)), .holdsKey = true});
    }
}

const ProfileFile::Section* ProfileFile::findSection(QStringView name) const
{
    const auto it = findName(sectionIndex_, name);
    return it == sectionIndex_.cend() ? nullptr : &sections_[std::size_t(*it)];
}

const ProfileFile::Line* ProfileFile::findKey(QStringView section, QStringView key) const
{
    const Section* found = findSection(section);
    if (!found)
        return nullptr;
    const auto it = findName(found->keys, key);
    return it == found->keys.cend() ? nullptr : &found->lines[std::size_t(*it)];
}

QString ProfileFile::readString(QStringView section, QStringView key, const QString& defaultValue) const
{
    const Line* line = findKey(section, key);
    if (!line)
        return defaultValue;
    // A copy: a value read from the file looks into the file's text.
    QStringView value = trimBlanks(line->value);
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        value = value.sliced(1, value.size() - 2);
    return cp932::leftBytes(value, MaxValueBytes).toString();
}

int ProfileFile::readInteger(QStringView section, QStringView key, int defaultValue) const
{
    // A missing key reads as the empty text, which does not convert either.
    return profileIntegerFromText(readString(section, key)).value_or(defaultValue);
}

QList<QStringView> ProfileFile::keyNames(QStringView section) const
{
    QList<QStringView> names;
    if (const Section* found = findSection(section)) {
        for (const Line& line : found->lines) {
            if (line.holdsKey)
                names.append(trimBlanks(QStringView(line.head).chopped(1)));
        }
    }
    return names;
}

ProfileFile::Section& ProfileFile::sectionForWriting(QStringView name)
{
    if (const auto it = findName(sectionIndex_, name); it != sectionIndex_.cend())
        return sections_[std::size_t(*it)];
    Section section;
    section.lines.push_back({.head = u'[' + name.toString() + u']'});
    const QStringView head = section.lines.front().head;
    sections_.push_back(std::move(section));
    sectionIndex_.insert(keyOf(trimBlanks(head.sliced(1, name.size()))), qsizetype(sections_.size() - 1));
    return sections_.back();
}

void ProfileFile::writeString(QStringView section, QStringView key, QStringView value)
{
    Section& target = sectionForWriting(section);
    if (const auto it = findName(target.keys, key); it != target.keys.cend()) {
        target.lines[std::size_t(*it)].value = lineValue(value);
        return;
    }
    // A new key goes after the section's last non-blank line, so that the
    // blank lines between sections stay where they are. Only blank lines
    // follow it, so the indices of the keys already there do not move.
    auto at = target.lines.end();
    while (at - 1 != target.lines.begin() && !(at - 1)->holdsKey && trimBlanks((at - 1)->head).isEmpty())
        --at;
    const auto index = qsizetype(at - target.lines.begin());
    QString head;   // one allocation: a field may write a thousand keys
    head.reserve(key.size() + 1);
    head += key;
    head += u'=';
    const auto inserted =
        target.lines.insert(at, {.head = std::move(head), .value = lineValue(value), .holdsKey = true});
    target.keys.insert(keyOf(trimBlanks(QStringView(inserted->head).chopped(1))), index);
}

void ProfileFile::writeInteger(QStringView section, QStringView key, int value)
{
    writeString(section, key, QString::number(value));
}

QString ProfileFile::text() const
{
    qsizetype size = 0;
    for (const Section& section : sections_) {
        for (const Line& line : section.lines)
            size += line.head.size() + line.value.size() + 2;
    }
    QString text;
    text.reserve(size);
    for (const Section& section : sections_) {
        for (const Line& line : section.lines) {
            text += line.head;
            text += line.value;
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
