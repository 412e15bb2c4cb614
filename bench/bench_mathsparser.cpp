#include "Benchmarks.h"

void runMathsParserBench() {}
