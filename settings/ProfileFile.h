#pragma once
// A Windows initialisation (profile) file, loaded once, read and written in
// memory and saved once.
//
// Lines: "[Section]" opens a section; "Key=Value" holds a value; anything else
// (blank lines, comments, lines without "=", lines before the first section) is
// kept as it stands and never matches a key. Section and key names are matched
// without regard to case and without the blanks around them; of duplicate
// sections or keys the first one counts.
//
// Reading drops the blanks around a value, then one pair of matching quotation
// marks (" or '), and keeps at most 2,047 bytes of the value's code page 932
// form. Writing replaces the value of an existing key in its line, adds a new
// key after the last non-blank line of its section and a new section at the end
// of the file; nothing is ever deleted.
//
// The file is code page 932, or UTF-8 when it starts with a UTF-8 byte order
// mark. It is saved in the encoding it was read in, except that a value code
// page 932 cannot hold makes the whole file UTF-8 with a byte order mark. Lines
// end in CR LF.
//
// The profile is parsed from bytes and turned into bytes in memory; only
// readProfileFile() and writeProfileFile() touch the disk. Saving is atomic: a
// failed save leaves the old file whole.

#include "common/Result.h"
#include "platform/TextFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>
#include <vector>

namespace larkpost {

class ProfileFile {
public:
    // At most this many bytes of a value are read.
    static constexpr qsizetype MaxValueBytes = 2047;

    // An empty profile: what a missing file holds.
    ProfileFile();
    // The profile a file's bytes hold.
    explicit ProfileFile(QByteArrayView bytes);

    QString readString(QStringView section, QStringView key, const QString& defaultValue = {}) const;
    // Decimal; hexadecimal after "$", or after "0x"/"0X" in a text of more than
    // two characters. A text that does not convert gives the default.
    int readInteger(QStringView section, QStringView key, int defaultValue) const;
    // The names of the section's keys, in file order (empty for a missing
    // section). They look into the file and stay valid until it is written to.
    QList<QStringView> keyNames(QStringView section) const;

    void writeString(QStringView section, QStringView key, QStringView value);
    void writeInteger(QStringView section, QStringView key, int value);

    // The file's bytes as they would be saved.
    QByteArray bytes() const;

private:
    // A settings file holds up to some thousand short lines (saved strings).
    // The lines read from the file look into its decoded text instead of
    // holding copies, and the names the look-ups use are views into the
    // lines' heads, which never change once made: a written value replaces
    // only the value. Both therefore hold in copies of the profile too.
    struct Line {
        QString head{};    // the whole line, or a key line up to and including "="
        QString value{};   // a key line's value as it stands
        bool holdsKey = false;
    };
    // A name as the look-ups compare it: without regard to the case of ASCII
    // letters. A name with other characters is folded before it becomes a key.
    struct Name {
        QStringView text;
        bool operator==(const Name& other) const noexcept;
        size_t hash(size_t seed) const noexcept;
        friend size_t qHash(const Name& name, size_t seed) noexcept { return name.hash(seed); }
    };
    using NameIndex = QHash<Name, qsizetype>;   // name -> first line or section holding it
    struct Section {
        std::vector<Line> lines;   // lines[0] is the "[name]" line, except for the lead-in
        NameIndex keys;
    };

    void parse();
    QString text() const;
    Name keyOf(QStringView stableName);
    const Section* findSection(QStringView name) const;
    Section& sectionForWriting(QStringView name);
    const Line* findKey(QStringView section, QStringView key) const;

    TextEncoding encoding_ = TextEncoding::Cp932;
    QString source_;                      // the file's decoded text
    std::vector<QString> foldedNames_;    // the folded forms of names that are not all ASCII
    std::vector<Section> sections_;       // sections_[0] holds the lines before the first section
    NameIndex sectionIndex_;
};

// The profile file at `path`. A missing file is an empty profile; a file that
// exists but cannot be read fails, so that it is never saved over with the keys
// it holds lost.
Result<ProfileFile> readProfileFile(const QString& path);

// The profile file at `path` for reading only: one that cannot be read gives
// the built-in values, as a missing one does.
ProfileFile readProfileFileOrEmpty(const QString& path);

// Replaces the file at `path` by the profile, atomically.
Result<void> writeProfileFile(const QString& path, const ProfileFile& file);

} // namespace larkpost
