#pragma once
// larkpost-orders' messages on standard error: one line each, after the
// program's name.

#include <QString>
#include <cstdio>

namespace larkpost::orderscli {

// Writes "larkpost-orders: " and the message as one line to `err`.
void reportError(std::FILE* err, const QString& message);

// Writes the text to `out` as UTF-8.
void writeText(std::FILE* out, const QString& text);

} // namespace larkpost::orderscli
