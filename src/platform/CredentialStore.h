#pragma once

#include <QByteArray>
#include <QString>

#include <expected>
#include <optional>

namespace nilt {

// Why a credential call failed. The description is English, names the
// item by service and account, and never contains the secret.
struct CredentialStoreError {
    int code = 0; // the Secret Service's error code; 0 for a refused name or a locked keyring
    QString description;
    friend bool operator==(const CredentialStoreError&, const CredentialStoreError&) = default;
};

// Generic passwords in the user's keyring (the freedesktop Secret Service,
// through libsecret), one item per service and account. Items carry the
// attributes "service" and "account" under a schema of our own, so another
// program's items are never read, replaced or deleted.
//
// Every call is synchronous D-Bus traffic and may wait for the keyring to be
// unlocked by the user: call it from a worker thread, or on the GUI thread
// only for rare, user-initiated steps (saving a token from a sheet), never
// from painting, input handling or timers.
namespace CredentialStore {

// The stored bytes, or none when there is no such item (not an error).
std::expected<std::optional<QByteArray>, CredentialStoreError> readPassword(const QString& service,
                                                                            const QString& account);

// Stores `secret`. An existing item keeps its label and gets only the new
// secret; a new item is labelled `label`, or "<service> (<account>)" when
// `label` is empty. A failed save leaves an existing item as it was.
std::expected<void, CredentialStoreError> savePassword(const QString& service, const QString& account,
                                                       const QByteArray& secret, const QString& label = {});

// Removes the item; succeeds when there is none.
std::expected<void, CredentialStoreError> deletePassword(const QString& service, const QString& account);

} // namespace CredentialStore
} // namespace nilt
