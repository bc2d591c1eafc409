#pragma once

#include "figma/NiltFigmaAuthorizedMetadataError.h"
#include "figma/NiltFigmaPersonalAccessToken.h"

#include <QByteArray>
#include <QString>

#include <expected>
#include <functional>
#include <optional>
#include <variant>

namespace nilt {

// A failure of the keyring itself, with the backend's code (0 when the
// stored value could not be read as text, or no code was given). No text.
struct NiltFigmaCredentialStoreSystemError {
    int status = 0;
    friend bool operator==(const NiltFigmaCredentialStoreSystemError&,
                           const NiltFigmaCredentialStoreSystemError&) = default;
};

// A store failure, or a stored text that is no valid token
// (`invalidCredential`).
using NiltFigmaCredentialStoreError =
    std::variant<NiltFigmaCredentialStoreSystemError, NiltFigmaAuthorizedMetadataError>;

// Where the personal access token is kept. Callers hold a store only
// through this interface, so a test or preview can hand them another.
class NiltFigmaCredentialStoring {
public:
    virtual ~NiltFigmaCredentialStoring() = default;
    // The stored token; nothing when none is stored (not an error).
    virtual std::expected<std::optional<NiltFigmaPersonalAccessToken>, NiltFigmaCredentialStoreError> readToken() = 0;
    // Replaces the stored token's bytes, or stores a new one.
    virtual std::expected<void, NiltFigmaCredentialStoreError> saveToken(const NiltFigmaPersonalAccessToken& token) = 0;
    // Removes it; succeeds when none is stored.
    virtual std::expected<void, NiltFigmaCredentialStoreError> deleteToken() = 0;
};

// The token as one item of the user's keyring, holding the token's UTF-8
// bytes exactly. The label is set only when the item is made. Every call is
// synchronous and may wait for the keyring to unlock: use it for the
// user's own steps, never from painting or timers.
class NiltFigmaKeychainCredentialStore : public NiltFigmaCredentialStoring {
public:
    static constexpr const char* defaultService = "trelm.nilt.figma";
    static constexpr const char* defaultAccount = "personal-access-token";
    static constexpr const char* itemLabel = "Nilt Figma Personal Access Token";

    // The keyring calls the store makes; the platform credential store by
    // default.
    struct Backend {
        std::function<std::expected<std::optional<QByteArray>, int>(const QString& service, const QString& account)>
            read;
        std::function<std::expected<void, int>(const QString& service, const QString& account, const QByteArray& secret,
                                               const QString& label)>
            save;
        std::function<std::expected<void, int>(const QString& service, const QString& account)> remove;
    };
    [[nodiscard]] static Backend platformBackend();

    NiltFigmaKeychainCredentialStore();
    NiltFigmaKeychainCredentialStore(QString service, QString account, Backend backend = platformBackend());

    [[nodiscard]] const QString& service() const { return service_; }
    [[nodiscard]] const QString& account() const { return account_; }

    std::expected<std::optional<NiltFigmaPersonalAccessToken>, NiltFigmaCredentialStoreError> readToken() override;
    std::expected<void, NiltFigmaCredentialStoreError> saveToken(const NiltFigmaPersonalAccessToken& token) override;
    std::expected<void, NiltFigmaCredentialStoreError> deleteToken() override;

private:
    QString service_;
    QString account_;
    Backend backend_;
};

} // namespace nilt
