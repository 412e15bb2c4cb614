// larkpost-render: renders a reply template on the command line, with the same
// engine and amount rules as the window.
#include "cli/BatchRender.h"
#include "cli/CommandLine.h"
#include "cli/RenderCommand.h"

#include <QCoreApplication>
#include <QDate>
#include <QLocale>
#include <cstdio>

int main(int argc, char** argv)
{
    // A reply can be many megabytes: write it in large pieces. (The C library
    // takes a size only together with a buffer.)
    static char outputBuffer[1 << 16];
    std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);
    QCoreApplication app(argc, argv);
    using namespace larkpost::cli;

    ParsedCommandLine parsed = parseCommandLine(QCoreApplication::arguments());
    if (const auto* error = std::get_if<UsageError>(&parsed)) {
        std::fprintf(stderr, "%s\n", error->message.toLocal8Bit().constData());
        return 2;
    }
    if (const auto* help = std::get_if<HelpRequest>(&parsed)) {
        std::fputs(help->text.toLocal8Bit().constData(), stdout);
        return 0;
    }
    RenderRequest request = std::get<RenderRequest>(std::move(parsed));
    // The clock is read once: every reply of this run, and of a batch, counts
    // from the same day.
    if (!request.today.isValid())
        request.today = QDate::currentDate();
    if (request.batch)
        return runBatch(std::move(request), QLocale::system(), stderr);
    return runRender(std::move(request), QLocale::system(), stdout, stderr);
}
