#pragma once
// An amount as marketplaces write it in their sales lists: "￥1,500",
// "¥1,500", "1,500円", " 1500 ". Read into the digits a seller would type
// ("1500"), so that a mapped amount column fills its field as typing does.
// Any other text is kept exactly as it is, for the field's own rules to judge.

#include <QString>

namespace larkpost::orders {

QString listedAmount(const QString& text);

} // namespace larkpost::orders
