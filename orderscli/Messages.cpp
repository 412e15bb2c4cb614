#include "orderscli/Messages.h"

namespace larkpost::orderscli {

void writeText(std::FILE* out, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), out);
}

void reportError(std::FILE* err, const QString& message)
{
    writeText(err, QStringLiteral("larkpost-orders: ") + message + u'\n');
}

} // namespace larkpost::orderscli
