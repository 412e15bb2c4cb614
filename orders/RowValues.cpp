/*
 * Turns a row's values into a compact JSON array of strings and back, writing by hand into a
 * buffer the caller can reuse and reading through Qt's parser.
 */
#include "orders/RowValues.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace larkpost::orders {
namespace {

void appendJsonString(const QString& text, QString& json)
{
    static const char16_t hex[] = u"0123456789abcdef";
    json.append(u'"');
    qsizetype plain = 0;   // the start of the run of characters that need no escape
    const qsizetype size = text.size();
    const QChar* data = text.constData();
    for (qsizetype index = 0; index < size; ++index) {
        const char16_t c = data[index].unicode();
        if (c >= 0x20 && c != u'"' && c != u'\\')
            continue;
        // Copies the plain run before this character in one go. For a"b the run a is copied at
        // index 1, plain becomes 2, the escaped quote follows, and b is added after the loop.
        json.append(data + plain, index - plain);
        plain = index + 1;
        switch (c) {
        case u'"': json.append(u"\\\""); break;
        case u'\\': json.append(u"\\\\"); break;
        case u'\n': json.append(u"\\n"); break;
        case u'\r': json.append(u"\\r"); break;
        case u'\t': json.append(u"\\t"); break;
        default: {
            const char16_t escape[] = {u'\\', u'u', u'0', u'0', hex[c >> 4], hex[c & 0xF]};
            json.append(reinterpret_cast<const QChar*>(escape), 6);
        }
        }
    }
    json.append(data + plain, size - plain);
    json.append(u'"');
}

} // namespace

void writeRowJson(const QStringList& values, QString& json)
{
    json.resize(0);   // keeps the capacity, unlike clear()
    json.append(u'[');
    for (qsizetype index = 0; index < values.size(); ++index) {
        if (index > 0)
            json.append(u',');
        appendJsonString(values[index], json);
    }
    json.append(u']');
}

QStringList rowValuesOfJson(const QString& json)
{
    QStringList values;
    // An element that is not a string gives an empty text and keeps its place, so later values do
    // not shift.
    for (const QJsonValue& value : QJsonDocument::fromJson(json.toUtf8()).array())
        values.append(value.toString());
    return values;
}

} // namespace larkpost::orders
