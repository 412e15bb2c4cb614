#pragma once
// Writes the records of list and todo to standard output as UTF-8: TSV (a
// header line of the keys, then one line per record) or JSON (an array of
// objects with those keys). In TSV a tab, a line break or a backslash inside
// a value is written \t, \n, \r or \\, so that every record stays one line
// and nothing is lost; true and false are written 1 and 0, null as nothing.

#include "orderscli/OrdersCommandLine.h"

#include <QJsonValue>
#include <QStringList>
#include <cstdio>
#include <initializer_list>

namespace larkpost::orderscli {

class RecordWriter {
public:
    RecordWriter(std::FILE* out, OutputFormat format, const QStringList& keys);
    // One value for each key, in the keys' order.
    void write(std::initializer_list<QJsonValue> values);
    // Ends the output; false when it could not all be written.
    bool finish();

private:
    void put(const QByteArray& bytes);

    std::FILE* out_;
    OutputFormat format_;
    QStringList keys_;
    bool first_ = true;
};

} // namespace larkpost::orderscli
