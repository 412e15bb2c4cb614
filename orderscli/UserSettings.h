#pragma once
// The window's settings larkpost-orders follows: the field titles and comma
// flags (the amount rules of the list's totals, the columns an import maps by
// title) and the days off (business days of the deadlines).

#include "common/Result.h"
#include "reply/ReplyDates.h"
#include "reply/Sheet.h"
#include "settings/OrdersStoreSettings.h"

#include <QString>
#include <cstdio>
#include <optional>

namespace larkpost::orderscli {

struct UserSettings {
    FieldOptions fieldOptions;
    DateSettings dates;
};

// The window's settings file when `path` is empty: the file the installed
// window keeps (a missing file gives the built-in settings, and one that does
// not read whole is reported on `err` and read as far as it goes). A file
// named on the command line must be there and read whole: the output would
// not follow the user's settings otherwise.
Result<UserSettings> readUserSettings(const QString& path, std::FILE* err);

// The shared store the window's settings file (`path`, empty: the window's
// own) chooses in its [Orders] section; none while the orders are kept on
// this PC, or when the file cannot be read (readUserSettings reports that).
std::optional<SharedStoreAddress> windowOrdersStore(const QString& path);

} // namespace larkpost::orderscli
