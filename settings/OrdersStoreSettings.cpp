/*
 * Maps the [Orders] section to an optional shared store address and back, with the Store key
 * deciding whether there is one.
 */
#include "settings/OrdersStoreSettings.h"

#include "settings/ProfileFile.h"

namespace larkpost {
namespace {

const QString Section = QStringLiteral("Orders");
const QString SharedValue = QStringLiteral("shared");
const QString LocalValue = QStringLiteral("local");

} // namespace

std::optional<SharedStoreAddress> readOrdersStore(const ProfileFile& file)
{
    // A missing key reads as the empty text, so anything but "shared", in whatever case, means
    // this PC.
    if (file.readString(Section, u"Store").compare(SharedValue, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    SharedStoreAddress address;
    address.host = file.readString(Section, u"Host");
    address.port = file.readInteger(Section, u"Port", 0);
    // A port out of range, such as 70000, falls back to 0, which stands for the default.
    if (address.port < 0 || address.port > 65535)
        address.port = 0;
    address.database = file.readString(Section, u"Database");
    address.user = file.readString(Section, u"User");
    address.sslMode = file.readString(Section, u"SslMode");
    address.service = file.readString(Section, u"Service");
    address.staffName = file.readString(Section, u"StaffName");
    return address;
}

void writeOrdersStore(ProfileFile& file, const std::optional<SharedStoreAddress>& store)
{
    if (!store) {
        // Only Store changes on the way back to this PC; the host and the other keys keep their
        // values in the file.
        if (!file.keyNames(Section).isEmpty())
            file.writeString(Section, u"Store", LocalValue);
        return;
    }
    file.writeString(Section, u"Store", SharedValue);
    file.writeString(Section, u"Host", store->host);
    // Port 0 is written as the empty text, which does not convert and so reads back as 0.
    file.writeString(Section, u"Port", store->port > 0 ? QString::number(store->port) : QString());
    file.writeString(Section, u"Database", store->database);
    file.writeString(Section, u"User", store->user);
    file.writeString(Section, u"SslMode", store->sslMode);
    file.writeString(Section, u"Service", store->service);
    file.writeString(Section, u"StaffName", store->staffName);
}

} // namespace larkpost
