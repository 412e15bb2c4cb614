#pragma once
// The command line of larkpost:
//   larkpost [FILE]
// FILE is a template opened at start-up as the Open command opens it. --help
// and --version print their text and end the program; a command line that
// does not read is a usage error. Qt's own options (-platform, -style, ...) are
// let through: the window's application object takes them out. The command line
// is read before that object exists, so that every answer here (help, version,
// a usage error) needs no display.

#include <QString>
#include <QStringList>
#include <variant>

namespace larkpost {

struct StartRequest {
    QString templatePath;   // empty: the window starts with an empty template
};

// The program ends without a window: the text goes to standard output with
// exit code 0 (--help, --version), or to standard error with exit code 2.
struct StartupExit {
    QString text;
    int exitCode = 0;
};

using StartupCommandLine = std::variant<StartRequest, StartupExit>;

// `arguments` includes the program name, as QCoreApplication::arguments() gives
// it; a QCoreApplication must exist (the help text names the program).
StartupCommandLine parseStartupCommandLine(const QStringList& arguments);

// Prints the text where it belongs and returns the exit code.
int finishStartup(const StartupExit& exit);

} // namespace larkpost
