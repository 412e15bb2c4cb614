// The profile file: values written into any existing file, turned into the
// bytes a save writes, and read again, all in memory.
//
// Input: the bytes of the existing file, then any number of writes, each after
// a NUL byte: one byte picks the section and key, the rest is the value (UTF-8).
//
// What must hold: every key written reads back as reading gives back the last
// value written to it, and every other key of the program reads as it did
// before.

#include "fuzz/ProfileReadBack.h"
#include "settings/ProfileFile.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

using namespace larkpost;

const QStringList& sections()
{
    static const QStringList names{"Window", "SetColor", "SetText", "Dir", "Currency", "cw01", "cw02",
                                   "cw03", "cw04", "cw05", "cw06", "cw07", "cw08", "cw09", "cw10"};
    return names;
}

const QStringList& keys()
{
    static const QStringList names{"State", "Top", "Def", "cw01", "Label1", "LastOpen",
                                   "Count", "0", "1", "10", "Check6"};
    return names;
}

using Key = std::pair<QString, QString>;

QHash<Key, QString> readAll(const ProfileFile& file)
{
    QHash<Key, QString> values;
    for (const QString& section : sections()) {
        for (const QString& key : keys())
            values.insert({section, key}, file.readString(section, key, QStringLiteral("<missing>")));
    }
    return values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QList<QByteArray> parts =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)).split('\0');

    ProfileFile file(parts.front());
    QHash<Key, QString> expected = readAll(file);
    for (qsizetype i = 1; i < parts.size(); ++i) {
        if (parts[i].isEmpty())
            continue;
        const auto selector = static_cast<std::uint8_t>(parts[i][0]);
        const QString& section = sections()[selector % sections().size()];
        const QString& key = keys()[(selector / sections().size()) % keys().size()];
        const QString value = QString::fromUtf8(parts[i].sliced(1));
        file.writeString(section, key, value);
        expected.insert({section, key}, fuzz::profileReadBack(value));
    }
    const QHash<Key, QString> actual = readAll(ProfileFile(file.bytes()));
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        if (actual.value(it.key()) != it.value()) {
            std::fprintf(stderr, "[%s] %s: wrote \"%s\", read \"%s\"\n", qPrintable(it.key().first),
                         qPrintable(it.key().second), qPrintable(it.value()),
                         qPrintable(actual.value(it.key())));
            std::abort();
        }
    }
    return 0;
}
