/*
 * Turns one render request into a UTF-8 reply and an exit code. runRender settles the settings
 * first, since readSheetSettings fills in the request's date settings that the rendering needs
 * later, then opens the template and lets the engine pull text from it and push reply text to a
 * Utf8Writer. readTemplate and writeReply split the same path in two around a template held in
 * memory. Failures travel as Result values, and runRender is where they become messages.
 */
#include "cli/RenderCommand.h"

#include "MathsParser/TMathsParser.h"
#include "platform/TextFile.h"
#include "reply/ReplyRenderer.h"
#include "settings/DateSettingsFile.h"
#include "settings/ProfileFile.h"
#include "settings/Settings.h"

#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>

namespace larkpost::cli {
namespace {

// The template file, or standard input for "-", open for reading.
Result<void> openTemplate(QFile& input, const QString& path)
{
    // The folder test comes before the open, so a folder is never opened and errorString() has
    // nothing to say about it; the message below is made by hand for that case.
    const bool opened = path == u"-" ? input.open(stdin, QIODevice::ReadOnly)
                                     : !QFileInfo(path).isDir() && (input.setFileName(path), input.open(QIODevice::ReadOnly));
    if (!opened)
        return Failure{QFileInfo(path).isDir() && path != u"-" ? QStringLiteral("%1 is a folder").arg(path)
                                                               : input.errorString()};
    return {};
}

// Encodes the reply as UTF-8 and writes it as it comes, piece by piece.
class Utf8Writer {
public:
    explicit Utf8Writer(std::FILE* out) : out_(out) {}
    void write(QStringView piece)
    {
        // requiredSpace gives an upper bound, not the exact size, so only the bytes up to `end`
        // are written. The buffer is a member so that later pieces can reuse it.
        buffer_.resize(toUtf8_.requiredSpace(piece.size()));
        const char* end = toUtf8_.appendToBuffer(buffer_.data(), piece);
        std::fwrite(buffer_.constData(), 1, static_cast<std::size_t>(end - buffer_.constData()), out_);
    }

private:
    std::FILE* out_;
    // One encoder serves all pieces because it keeps state: a surrogate pair split between two
    // pieces still comes out as one character.
    QStringEncoder toUtf8_{QStringEncoder::Utf8};
    QByteArray buffer_;
};

} // namespace

void reportError(std::FILE* err, const QString& message)
{
    const QByteArray bytes = (QStringLiteral("larkpost-render: ") + message + u'\n').toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), err);
}

Result<QString> readTemplate(const QString& path)
{
    QFile input;
    if (const Result<void> opened = openTemplate(input, path); !opened)
        return Failure{opened.error()};
    QString text;
    if (const Result<void> read = readTextPieces(input, [&text](QStringView piece) { text.append(piece); }); !read)
        return Failure{read.error()};
    return text;
}

Result<Sheet> readSheetSettings(RenderRequest& request, const QLocale& locale)
{
    Sheet sheet;
    sheet.setLocale(locale);
    if (request.settingsPath.isEmpty())
        return sheet;
    // The settings reading takes a missing or unreadable file for defaults;
    // a file named on the command line must be there.
    QFile file(request.settingsPath);
    if (!file.open(QIODevice::ReadOnly))
        return Failure{QStringLiteral("cannot read %1: %2").arg(request.settingsPath, file.errorString())};
    file.close();
    const ProfileFile settings = readProfileFileOrEmpty(request.settingsPath);
    const SettingsLoadResult loaded = readSettings(settings, QString());
    if (!loaded.error.isEmpty())
        return Failure{QStringLiteral("cannot read %1: %2").arg(request.settingsPath, loaded.error)};
    const DateSettingsLoadResult dates = readDateSettings(settings);
    if (!dates.error.isEmpty())
        return Failure{QStringLiteral("cannot read %1: %2").arg(request.settingsPath, dates.error)};
    // The request changes only here, after both readings have succeeded; a failure leaves its date
    // settings as they were.
    request.dateSettings = dates.settings;
    sheet.setOptions(loaded.values.fieldOptions);
    return sheet;
}

void writeReply(const QString& templateText, const FieldTexts& values, TMathsParser& parser,
                const QLocale& locale, const ReplyDates& dates, std::FILE* out)
{
    Utf8Writer writer(out);
    renderReplyTo(templateText, values, parser, locale, [&writer](QStringView piece) { writer.write(piece); }, dates);
}

int runRender(RenderRequest request, const QLocale& locale, std::FILE* out, std::FILE* err)
{
    // `request` is this function's own copy, so the date settings stored in it reach the
    // ReplyDates below and not the caller.
    const Result<Sheet> sheet = readSheetSettings(request, locale);
    if (!sheet) {
        reportError(err, sheet.error());
        return 1;
    }
    const QString name = request.templatePath == u"-" ? QStringLiteral("standard input") : request.templatePath;
    QFile input;
    if (const Result<void> opened = openTemplate(input, request.templatePath); !opened) {
        reportError(err, QStringLiteral("cannot read %1: %2").arg(name, opened.error()));
        return 1;
    }

    // The amounts are tidied as leaving every field in the window tidies them.
    if (!request.raw)
        request.values = sheet->tidied(request.values);

    TMathsParser parser(evaluatorDecimalSeparator(locale));
    configureReplyEvaluator(parser);
    // The template is read, decoded and rendered, and the reply encoded and
    // written, piece by piece: a template of any size takes little memory.
    Utf8Writer writer(out);
    // Carries the outcome of the reading out of the callback, where a failure would otherwise be
    // lost.
    Result<void> read;
    renderReplyFrom([&](const TemplateFeed& feed) { read = readTextPieces(input, feed); }, request.values,
                    parser, locale, [&writer](QStringView piece) { writer.write(piece); },
                    ReplyDates{request.today, request.dateSettings, {}});
    if (!read) {
        // A read can fail after part of the reply has been written. That part is flushed first, so
        // it comes out ahead of the message, and the exit code tells the caller that the reply is
        // incomplete.
        std::fflush(out);
        reportError(err, QStringLiteral("cannot read %1: %2").arg(name, read.error()));
        return 1;
    }
    // Utf8Writer does not look at what fwrite returns. The stream's error flag stays set, so this
    // one check also finds a write that failed many pieces earlier, while fflush finds a failure
    // in the bytes still buffered.
    if (std::fflush(out) != 0 || std::ferror(out)) {
        reportError(err, QStringLiteral("cannot write the reply"));
        return 1;
    }
    return 0;
}

} // namespace larkpost::cli
