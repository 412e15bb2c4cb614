#include "orderscli/Messages.h"

#include <QRegularExpression>

namespace larkpost::orderscli {

void writeText(std::FILE* out, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), out);
}

void reportError(std::FILE* err, const QString& message)
{
    // A server's message may run over several lines (libpq adds a hint on its own line).
    static const QRegularExpression lineBreak(QStringLiteral("\\s*[\\r\\n]+\\s*"));
    QString line = message.trimmed();
    line.replace(lineBreak, QStringLiteral(" "));
    writeText(err, QStringLiteral("larkpost-orders: ") + line + u'\n');
}

} // namespace larkpost::orderscli
