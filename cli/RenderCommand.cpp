#include "RenderCommand.h"

#include "AmountFields.h"
#include "DateSettingsFile.h"
#include "ProfileFile.h"
#include "ReplyRenderer.h"
#include "Settings.h"
#include "TMathsParser.h"
#include "TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <optional>

namespace larkpost::cli {
namespace {


// The template file, or standard input for "-", open for reading.
bool openTemplate(QFile& input, const QString& path, QString* error)
{
    const bool opened = path == u"-" ? input.open(stdin, QIODevice::ReadOnly)
                                     : !QFileInfo(path).isDir() && (input.setFileName(path), input.open(QIODevice::ReadOnly));
    if (!opened)
        *error = QFileInfo(path).isDir() && path != u"-" ? QStringLiteral("%1 is a folder").arg(path) : input.errorString();
    return opened;
}

// Encodes the reply as UTF-8 and writes it as it comes, piece by piece.
class Utf8Writer {
public:
    explicit Utf8Writer(std::FILE* out) : out_(out) {}
    void write(QStringView piece)
    {
        buffer_.resize(toUtf8_.requiredSpace(piece.size()));
        const char* end = toUtf8_.appendToBuffer(buffer_.data(), piece);
        std::fwrite(buffer_.constData(), 1, static_cast<std::size_t>(end - buffer_.constData()), out_);
    }

private:
    std::FILE* out_;
    QStringEncoder toUtf8_{QStringEncoder::Utf8};
    QByteArray buffer_;
};

} // namespace

void reportError(std::FILE* err, const QString& message)
{
    const QByteArray bytes = (QStringLiteral("larkpost-render: ") + message + u'\n').toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), err);
}

std::optional<QString> readTemplate(const QString& path, QString* error)
{
    QFile input;
    if (!openTemplate(input, path, error))
        return std::nullopt;
    QString text;
    if (!readTextPieces(input, [&text](QStringView piece) { text.append(piece); }, error))
        return std::nullopt;
    return text;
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
    const ProfileFile settings(request.settingsPath);
    const SettingsLoadResult loaded = readSettings(settings, QString());
    if (!loaded.error.isEmpty()) {
        *error = QStringLiteral("cannot read %1: %2").arg(request.settingsPath, loaded.error);
        return false;
    }
    const DateSettingsLoadResult dates = readDateSettings(settings);
    if (!dates.error.isEmpty()) {
        *error = QStringLiteral("cannot read %1: %2").arg(request.settingsPath, dates.error);
        return false;
    }
    request.dateSettings = dates.settings;
    request.titles = loaded.values.titles;
    for (int index = FirstCommaField; index <= FieldCount; ++index)
        request.commaFlags[index] = loaded.values.commaFlags[index];
    return true;
}

void leaveEveryField(RenderRequest& request, const QLocale& locale)
{
    request.values = textsAfterLeavingEveryField(request.values, request.titles, request.commaFlags, locale);
}

void writeReply(const QString& templateText, const FieldTexts& values, TMathsParser& parser,
                const QLocale& locale, const ReplyDates& dates, std::FILE* out)
{
    Utf8Writer writer(out);
    renderReplyTo(templateText, values, parser, locale, [&writer](QStringView piece) { writer.write(piece); }, dates);
}

int runRender(RenderRequest request, const QLocale& locale, std::FILE* out, std::FILE* err)
{
    QString error;
    if (!readSheetSettings(request, &error)) {
        reportError(err, error);
        return 1;
    }
    const QString name = request.templatePath == u"-" ? QStringLiteral("standard input") : request.templatePath;
    QFile input;
    if (!openTemplate(input, request.templatePath, &error)) {
        reportError(err, QStringLiteral("cannot read %1: %2").arg(name, error));
        return 1;
    }

    if (!request.raw)
        leaveEveryField(request, locale);

    TMathsParser parser(evaluatorDecimalSeparator(locale));
    configureReplyEvaluator(parser);
    // The template is read, decoded and rendered, and the reply encoded and
    // written, piece by piece: a template of any size takes little memory.
    Utf8Writer writer(out);
    bool read = true;
    renderReplyFrom([&](const TemplateFeed& feed) { read = readTextPieces(input, feed, &error); }, request.values,
                    parser, locale, [&writer](QStringView piece) { writer.write(piece); },
                    ReplyDates{request.today, request.dateSettings});
    if (!read) {
        std::fflush(out);
        reportError(err, QStringLiteral("cannot read %1: %2").arg(name, error));
        return 1;
    }
    if (std::fflush(out) != 0 || std::ferror(out)) {
        reportError(err, QStringLiteral("cannot write the reply"));
        return 1;
    }
    return 0;
}

} // namespace larkpost::cli
