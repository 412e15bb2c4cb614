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

#include "Result.h"
#include "TextFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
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

    QString readString(QStringView section, QStringView key, QStringView defaultValue = {}) const;
    // Decimal; hexadecimal after "$", or after "0x"/"0X" in a text of more than
    // two characters. A text that does not convert gives the default.
    int readInteger(QStringView section, QStringView key, int defaultValue) const;
    // The names of the section's keys, in file order (empty for a missing section).
    QStringList keyNames(QStringView section) const;

    void writeString(QStringView section, QStringView key, QStringView value);
    void writeInteger(QStringView section, QStringView key, int value);

    // The file's bytes as they would be saved.
    QByteArray bytes() const;

private:
    struct Line {
        QString text;
        qsizetype equalsAt = -1;   // position of "=" in a key line, else -1
    };
    struct Section {
        std::vector<Line> lines;   // lines[0] is the "[name]" line, except for the lead-in
        QHash<QString, qsizetype> keys;   // folded key name -> first line holding it
    };

    void parse(QStringView text);
    QString text() const;
    const Section* findSection(QStringView name) const;
    Section& sectionForWriting(QStringView name);
    const Line* findKey(QStringView section, QStringView key) const;

    TextEncoding encoding_ = TextEncoding::Cp932;
    std::vector<Section> sections_;       // sections_[0] holds the lines before the first section
    QHash<QString, qsizetype> sectionIndex_;   // folded section name -> first section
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
