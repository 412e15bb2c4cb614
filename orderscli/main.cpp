// larkpost-orders: the orders store on the command line, with the window's
// rules, for scripts (a morning list by cron, orders fed by another program).
#include "orderscli/Messages.h"
#include "orderscli/OrdersCommandLine.h"
#include "orderscli/OrdersCommands.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The window's name: the orders file and the settings are looked for in its folders.
    QCoreApplication::setApplicationName(QStringLiteral("Larkpost"));
    using namespace larkpost::orderscli;

    ParsedOrdersCommandLine parsed = parseOrdersCommandLine(QCoreApplication::arguments());
    if (const auto* error = std::get_if<UsageError>(&parsed)) {
        writeText(stderr, error->message + u'\n');
        return 2;
    }
    if (const auto* help = std::get_if<HelpRequest>(&parsed)) {
        writeText(stdout, help->text);
        return 0;
    }
    return runOrdersCommand(std::get<OrdersRequest>(parsed), CommandEnvironment{});
}
