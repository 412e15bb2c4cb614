#pragma once
// Why a sales list could not be read or imported, in the window's words.

#include "orders/OrdersImport.h"
#include "saleslist/SalesListProblem.h"

#include <QString>

namespace larkpost::orders {

// "行 19: 引用符の位置が正しくありません。"
QString japaneseText(const SalesListProblem& problem);
QString japaneseText(const ImportProblem& problem);

} // namespace larkpost::orders
