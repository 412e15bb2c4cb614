#include "Benchmarks.h"

void runHighlightBench() {}
