#pragma once
// Each benchmark prints its own lines to standard output.

void runMathsParserBench();
void runRenderBench();
void runHighlightBench();
void runDatesBench();
void runBlocksBench();
void runPasteBench();
void runOpenBench();
void runOrdersBench();
void runOrdersCliBench();
// Beside a PostgreSQL server only (scripts/with-postgres.sh).
void runSharedStoreBench();

// The field values the rendering benchmarks use (bench_render.cpp).
#include "reply/ReplySheet.h"
larkpost::FieldTexts sampleFields();

// For the benchmarks of the template view (bench_highlight.cpp).
#include <QString>
class QTextEdit;
// About `targetSize` characters of Japanese text with `placeholders` placeholders.
QString largeTemplate(int placeholders, qsizetype targetSize);
// A view of ordinary size, shown.
QTextEdit* makeView();
// Until the user sees it: events handled, the whole text laid out, the visible part painted.
void settle(QTextEdit& view);
// One measurement of the open group in a process of its own, so that its peak
// memory is its own: "open-case open|reply larkpost|plain SIZE".
int runOpenCase(const char* what, const char* side, const char* size);
