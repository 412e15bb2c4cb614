#pragma once
// A placeholder whose field is empty stays in the reply as written: sent to a
// bidder, "$cw07$" reads as a fault. These helpers find such placeholders and
// word the question asked before a reply for an order goes out.

#include "reply/ReplySheet.h"

#include <QList>
#include <QString>

namespace larkpost::orders {

// The fields, in order, that are empty and whose placeholder `reply` holds.
QList<int> unfilledFields(const QString& reply, const FieldTexts& values);

// "$cw07$（メモ）" and the others, for the question.
QString unfilledFieldList(const QList<int>& fields, const FieldTitles& titles);

} // namespace larkpost::orders
