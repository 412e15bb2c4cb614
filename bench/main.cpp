// larkpost-bench: prints the speed figures of the evaluator, the reply engine and
// the highlighting pass. Not run by the tests.
#include "bench/Benchmarks.h"

#include <QApplication>
#include <cstring>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // "maths", "render", "highlight", "dates", "blocks", "paste" or "open"
    const char* only = argc > 1 ? argv[1] : nullptr;
    if (only && std::strcmp(only, "open-case") == 0 && argc == 5)
        return runOpenCase(argv[2], argv[3], argv[4]);
    auto wanted = [only](const char* name) { return !only || std::strcmp(only, name) == 0; };
    if (wanted("maths"))
        runMathsParserBench();
    if (wanted("render"))
        runRenderBench();
    if (wanted("highlight"))
        runHighlightBench();
    if (wanted("dates"))
        runDatesBench();
    if (wanted("blocks"))
        runBlocksBench();
    if (wanted("paste"))
        runPasteBench();
    if (wanted("open"))
        runOpenBench();
    // Not part of the default run: it writes 110,000 files.
    if (only && std::strcmp(only, "orders") == 0)
        runOrdersBench();
    // Not part of the default run either: it imports 100,000 orders six times.
    if (only && std::strcmp(only, "orders-cli") == 0)
        runOrdersCliBench();
    if (only && std::strcmp(only, "shared-store") == 0)
        runSharedStoreBench();
    return 0;
}
