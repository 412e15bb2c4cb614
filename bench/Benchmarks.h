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
