#include "Benchmarks.h"

void runRenderBench() {}
