/*
 * Both commands answer with a message on the error stream and exit code 1, changing no order.
 */
#include "orderscli/Commands.h"

namespace larkpost::orderscli {

int runTodo(const CommandContext& context)
{
    return context.fail(QStringLiteral("todo is not built yet"));
}

int runCancel(const CommandContext& context)
{
    return context.fail(QStringLiteral("cancel is not built yet"));
}

} // namespace larkpost::orderscli
