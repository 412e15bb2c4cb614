#pragma once
// Where the orders are kept, in the settings file's own "Orders" section. The
// section is written only once the user chooses a shared store, so the
// settings file of a user who keeps the orders on this PC holds exactly the
// keys it held before. No password is ever kept here: libpq's own password
// file, its PGPASSWORD or its service file supplies it, or the user types it
// for the session.

#include <QString>

#include <optional>

namespace larkpost {

class ProfileFile;

// A PostgreSQL server, named by its parts or by a libpq service name.
struct SharedStoreAddress {
    QString host;
    int port = 0;            // 0: libpq's default
    QString database;
    QString user;
    QString sslMode;         // empty: libpq's default (prefer)
    QString service;         // a service name instead of (or besides) the parts
    QString staffName;       // shown to the others; empty: the desktop user's name

    bool operator==(const SharedStoreAddress&) const = default;
};

// The chosen shared store; none while the orders are kept on this PC (no
// section, or "Store=local").
std::optional<SharedStoreAddress> readOrdersStore(const ProfileFile& file);
// `store` none: back to this PC. The section is written only when there is
// one already or a shared store is chosen.
void writeOrdersStore(ProfileFile& file, const std::optional<SharedStoreAddress>& store);

} // namespace larkpost
