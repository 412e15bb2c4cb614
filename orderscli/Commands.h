#pragma once
// The commands of larkpost-orders, each over an open store. Each gives the
// exit code; a failure is reported on the environment's `err`.

#include "orders/OrdersDatabase.h"
#include "orderscli/OrdersCommands.h"
#include "orderscli/UserSettings.h"

namespace larkpost::orderscli {

struct CommandContext {
    const OrdersRequest& request;
    const CommandEnvironment& environment;
    orders::OrdersDatabase& database;
    const UserSettings& settings;   // built-in settings for the commands that need none

    // Reports the message on `err` and gives the failure's exit code.
    int fail(const QString& message) const;
};

int runImport(const CommandContext& context);
int runList(const CommandContext& context);
int runTodo(const CommandContext& context);
int runShow(const CommandContext& context);
int runRecord(const CommandContext& context);
int runCancel(const CommandContext& context);

} // namespace larkpost::orderscli
