/*
 * Takes one parsed request to its exit code: settings first, then the store, then the command's
 * own function, which gets both through a CommandContext. A failure in either preparation is
 * reported and ends the run with 1 before the command starts. Settings that cannot be read
 * therefore stop an import before its orders file is started.
 */
#include "orderscli/OrdersCommands.h"

#include "orderscli/Commands.h"
#include "orderscli/Messages.h"
#include "orderscli/OrdersStore.h"

namespace larkpost::orderscli {

int CommandContext::fail(const QString& message) const
{
    reportError(environment.err, message);
    return 1;
}

int runOrdersCommand(const OrdersRequest& request, const CommandEnvironment& environment)
{
    // The amounts, titles and days off matter only to these.
    const bool followsSettings =
        request.command == Command::Import || request.command == Command::List || request.command == Command::Todo;
    UserSettings settings;
    if (followsSettings) {
        Result<UserSettings> read = readUserSettings(request.settingsPath, environment.err);
        if (!read) {
            reportError(environment.err, read.error());
            return 1;
        }
        settings = std::move(*read);
    }
    // Only an import starts an orders file; the other commands add no file.
    const StoreChoice choice = chooseStore(request.store, request.sharedStore, request.settingsPath);
    Result<std::unique_ptr<orders::OrdersDatabase>> store =
        openStore(choice, request.command == Command::Import ? Creation::Allowed : Creation::Refused);
    if (!store) {
        reportError(environment.err, store.error());
        return 1;
    }
    // The context refers to `settings` and to the database that `store` owns, so it must not
    // outlive this call.
    const CommandContext context{request, environment, **store, settings};
    switch (request.command) {
    case Command::Import:
        return runImport(context);
    case Command::Todo:
        return runTodo(context);
    case Command::List:
        return runList(context);
    case Command::Show:
        return runShow(context);
    case Command::Record:
        return runRecord(context);
    case Command::Cancel:
        return runCancel(context);
    }
    // Reached only when `command` holds a value outside the enumeration, since each case returns.
    return 1;
}

} // namespace larkpost::orderscli
