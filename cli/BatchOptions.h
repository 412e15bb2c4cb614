#pragma once
// The options of a batch: larkpost-render --csv FILE [--map cwNN=HEADER]...
// [--id HEADER] --out-dir DIR TEMPLATE writes one reply per row of FILE.

#include "common/Result.h"

#include <QString>
#include <utility>
#include <vector>

namespace larkpost::cli {

struct BatchOptions {
    QString csvPath;
    std::vector<std::pair<int, QString>> maps;   // field index 1..10 and its header
    QString idHeader;                            // empty: 注文番号 when there is one
    QString outDir;
};

// "cw03=落札価格" (or "cw3=...") as field 3 and its header; fails with the
// usage message when the text names no field or no header.
Result<std::pair<int, QString>> parseFieldMap(const QString& text);

} // namespace larkpost::cli
