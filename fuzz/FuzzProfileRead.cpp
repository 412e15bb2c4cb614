// The settings file reader: any bytes as a settings file, read the way the
// program reads it at start-up, written back the way it writes at exit, and
// read again, all in memory.
//
// What must hold: reading never fails hard (a bad value gives its default or
// stops at a colour that does not convert), and the file written at exit reads
// back as the values the program held: the same numbers, colours and flags,
// and every text as reading gives back a written text.

#include "fuzz/ProfileReadBack.h"
#include "settings/ProfileFile.h"
#include "settings/Settings.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace larkpost;

SettingsValues readBack(SettingsValues values)
{
    for (QString& title : values.fieldOptions.titles)
        title = fuzz::profileReadBack(title);
    values.lastOpen = fuzz::profileReadBack(values.lastOpen);
    for (QStringList& strings : values.fieldOptions.savedStrings) {
        for (QString& text : strings)
            text = fuzz::profileReadBack(text);
    }
    return values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QString programPath = QStringLiteral("/opt/larkpost/larkpost");

    ProfileFile file(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    const SettingsLoadResult first = readSettings(file, programPath);
    writeSettings(file, first.values, first.extent);

    const SettingsLoadResult second = readSettings(ProfileFile(file.bytes()), programPath);
    if (second.extent.coloursRead != first.extent.coloursRead || second.error != first.error
        || !(second.values == readBack(first.values))) {
        std::fprintf(stderr, "the settings read back differently\n");
        std::abort();
    }
    return 0;
}
