#pragma once
// An order's whole row, kept as a JSON array of texts.

#include <QString>
#include <QStringList>

namespace larkpost::orders {

// Writes the values into `json` (which keeps its capacity for the next row):
// written here rather than by QJsonDocument, which takes a quarter of an
// import's time for it.
void writeRowJson(const QStringList& values, QString& json);

// The texts of a JSON array; anything else gives none.
QStringList rowValuesOfJson(const QString& json);

} // namespace larkpost::orders
