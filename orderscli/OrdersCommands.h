#pragma once
// What larkpost-orders does once its command line is read.

#include "orderscli/OrdersCommandLine.h"

#include <QDateTime>
#include <QLocale>
#include <cstdio>

namespace larkpost::orderscli {

// What a command reads besides its request: the streams, the locale the
// amounts are written in, and the clock read once: the time a change is
// recorded with and the day the deadlines are measured against.
struct CommandEnvironment {
    std::FILE* out = stdout;
    std::FILE* err = stderr;
    std::FILE* in = stdin;
    QLocale locale = QLocale::system();
    QDateTime now = QDateTime::currentDateTimeUtc();
    QDate today = QDate::currentDate();   // the local day, unless todo --today names one
};

// Opens the store, runs the command and gives the exit code: 0, or 1 with a
// message on `err` (a failure changes nothing in the store).
int runOrdersCommand(const OrdersRequest& request, const CommandEnvironment& environment);

} // namespace larkpost::orderscli
