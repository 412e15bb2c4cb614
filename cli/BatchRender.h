#pragma once
// larkpost-render --csv: one reply per row of a sales list, each in its own
// file in the output folder, named after the order's identifier.

#include "cli/CommandLine.h"

#include <QLocale>
#include <cstdio>

namespace larkpost::cli {

// Fields take the column headed with their title (the titles of --settings
// when given), --map changes only its own field, a field with no column is
// empty, and the amount rules apply as in the window unless --raw. A row that
// cannot be read is reported on `err` with the line it starts on and the
// other rows are still written. Returns 0, or 1 when any row failed; a
// missing file, settings or template, or a --map or --id header the file
// lacks, writes nothing and returns 1.
int runBatch(RenderRequest request, const QLocale& locale, std::FILE* err);

} // namespace larkpost::cli
