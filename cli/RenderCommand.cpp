#include "RenderCommand.h"

#include "AmountFields.h"
#include "ReplyRenderer.h"
#include "Settings.h"
#include "TMathsParser.h"
#include "TextFile.h"

#include <QFile>
#include <QStringEncoder>
#include <optional>

namespace larkpost::cli {
namespace {

void printLine(std::FILE* stream, const QString& line)
{
    const QByteArray bytes = (line + u'\n').toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
}

} // namespace

std::optional<QString> readTemplate(const QString& path, QString* error)
{
    if (path != u"-") {
        TextReadResult result = readTextFile(path);
        if (!result.ok) {
            *error = result.error;
            return std::nullopt;
        }
        return std::move(result.text);
    }
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly)) {
        *error = input.errorString();
        return std::nullopt;
    }
    const QByteArray bytes = input.readAll();
    if (input.error() != QFileDevice::NoError) {
        *error = input.errorString();
        return std::nullopt;
    }
    return decodeTextFile(bytes).text;
}

bool readSheetSettings(RenderRequest& request, QString* error)
{
    if (request.settingsPath.isEmpty())
        return true;
    // The settings reading takes a missing or unreadable file for defaults;
    // a file named on the command line must be there.
    QFile file(request.settingsPath);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(request.settingsPath, file.errorString());
        return false;
    }
    file.close();
    const SettingsLoadResult loaded = loadSettings(request.settingsPath, QString());
    if (!loaded.error.isEmpty()) {
        *error = QStringLiteral("cannot read %1: %2").arg(request.settingsPath, loaded.error);
        return false;
    }
    request.titles = loaded.values.titles;
    for (int index = FirstCommaField; index <= FieldCount; ++index)
        request.commaFlags[static_cast<std::size_t>(index - 1)] =
            loaded.values.commaFlags[static_cast<std::size_t>(index - 1)];
    return true;
}

void leaveEveryField(RenderRequest& request, const QLocale& locale)
{
    for (int index = 1; index <= FieldCount; ++index) {
        for (const FieldChange& change :
             changesOnLeave(index, request.values, request.titles, request.commaFlags, locale))
            request.values[static_cast<std::size_t>(change.index - 1)] = change.text;
    }
}

void writeReply(const QString& templateText, const FieldTexts& values, const QLocale& locale, std::FILE* out)
{
    TMathsParser parser(evaluatorDecimalSeparator(locale));
    configureReplyEvaluator(parser);
    // The reply is encoded and written as it comes, piece by piece.
    QStringEncoder toUtf8(QStringEncoder::Utf8);
    QByteArray buffer;
    renderReplyTo(templateText, values, parser, locale, [&](QStringView piece) {
        buffer.resize(toUtf8.requiredSpace(piece.size()));
        const char* end = toUtf8.appendToBuffer(buffer.data(), piece);
        std::fwrite(buffer.constData(), 1, static_cast<std::size_t>(end - buffer.constData()), out);
    });
}

int runRender(RenderRequest request, const QLocale& locale, std::FILE* out, std::FILE* err)
{
    QString error;
    if (!readSheetSettings(request, &error)) {
        printLine(err, QStringLiteral("larkpost-render: ") + error);
        return 1;
    }
    const std::optional<QString> templateText = readTemplate(request.templatePath, &error);
    if (!templateText) {
        const QString name = request.templatePath == u"-" ? QStringLiteral("standard input")
                                                          : request.templatePath;
        printLine(err, QStringLiteral("larkpost-render: cannot read %1: %2").arg(name, error));
        return 1;
    }

    if (!request.raw)
        leaveEveryField(request, locale);

    writeReply(*templateText, request.values, locale, out);
    if (std::fflush(out) != 0 || std::ferror(out)) {
        printLine(err, QStringLiteral("larkpost-render: cannot write the reply"));
        return 1;
    }
    return 0;
}

} // namespace larkpost::cli
