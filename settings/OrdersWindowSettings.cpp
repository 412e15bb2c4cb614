/*
 * Loads and stores the orders window's bounds as four integers, taking them as a whole or not at
 * all.
 */
#include "settings/OrdersWindowSettings.h"

#include "settings/ProfileFile.h"

#include <limits>

namespace larkpost {
namespace {

const QString OrdersWindowSection = QStringLiteral("OrdersWindow");

} // namespace

std::optional<WindowPlacement> readOrdersWindowPlacement(const ProfileFile& file)
{
    // Top and Left may rightly be negative or 0, so a missing key needs a value no window would
    // have.
    constexpr int Missing = std::numeric_limits<int>::min();
    const auto read = [&file](const char* key) {
        return file.readInteger(OrdersWindowSection, QString::fromLatin1(key), Missing);
    };
    // The values go in by position, so their order must match the members of WindowPlacement.
    const WindowPlacement placement{read("Top"), read("Left"), read("Width"), read("Height")};
    // Missing is itself negative, so the size check covers absent Width and Height too.
    if (placement.top == Missing || placement.left == Missing || placement.width <= 0 || placement.height <= 0)
        return std::nullopt;
    return placement;
}

void writeOrdersWindowPlacement(ProfileFile& file, const WindowPlacement& placement)
{
    file.writeInteger(OrdersWindowSection, QStringLiteral("Top"), placement.top);
    file.writeInteger(OrdersWindowSection, QStringLiteral("Left"), placement.left);
    file.writeInteger(OrdersWindowSection, QStringLiteral("Width"), placement.width);
    file.writeInteger(OrdersWindowSection, QStringLiteral("Height"), placement.height);
}

} // namespace larkpost
