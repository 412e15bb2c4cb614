#include "orderscli/RecordWriter.h"

#include <QJsonDocument>
#include <QJsonArray>

namespace larkpost::orderscli {
namespace {

QString tsvText(const QJsonValue& value)
{
    if (value.isBool())
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (value.isDouble())
        return QString::number(value.toInteger());
    QString text;
    for (const QChar c : value.toString()) {
        switch (c.unicode()) {
        case '\\':
            text += QStringLiteral("\\\\");
            break;
        case '\t':
            text += QStringLiteral("\\t");
            break;
        case '\n':
            text += QStringLiteral("\\n");
            break;
        case '\r':
            text += QStringLiteral("\\r");
            break;
        default:
            text += c;
        }
    }
    return text;
}

// The value as JSON writes it: its array form without the brackets.
QByteArray jsonText(const QJsonValue& value)
{
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

} // namespace

RecordWriter::RecordWriter(std::FILE* out, OutputFormat format, const QStringList& keys)
    : out_(out)
    , format_(format)
    , keys_(keys)
{
    put(format_ == OutputFormat::Tsv ? (keys_.join(u'\t') + u'\n').toUtf8() : QByteArray("["));
}

void RecordWriter::write(std::initializer_list<QJsonValue> values)
{
    if (format_ == OutputFormat::Tsv) {
        QStringList texts;
        for (const QJsonValue& value : values)
            texts << tsvText(value);
        put((texts.join(u'\t') + u'\n').toUtf8());
        return;
    }
    // Written by hand so that the keys keep their order (an object sorts them).
    QByteArray line = first_ ? QByteArray("\n{") : QByteArray(",\n{");
    qsizetype index = 0;
    for (const QJsonValue& value : values) {
        if (index > 0)
            line += ',';
        line += jsonText(keys_.at(index++)) + ':' + jsonText(value);
    }
    put(line + '}');
    first_ = false;
}

bool RecordWriter::finish()
{
    if (format_ == OutputFormat::Json)
        put(first_ ? QByteArray("]\n") : QByteArray("\n]\n"));
    return std::fflush(out_) == 0 && !std::ferror(out_);
}

void RecordWriter::put(const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), out_);
}

} // namespace larkpost::orderscli
