/*
 * Keeps one Figma token in a keyring item by passing three calls through a replaceable Backend and
 * turning their integer failure codes into the store's error variant. Saving writes the token's
 * UTF-8 bytes as they are; reading also checks them, first as UTF-8 and then by the token's own
 * validation. The service and account given at construction name the item in all three calls, so
 * saving, reading and deleting stay on the same item.
 */
#include "figma/NiltFigmaCredentialStore.h"

#include "platform/CredentialStore.h"

#include <QStringDecoder>

namespace nilt {
namespace {

using SystemError = NiltFigmaCredentialStoreSystemError;

std::unexpected<NiltFigmaCredentialStoreError> systemError(int status)
{
    return std::unexpected(NiltFigmaCredentialStoreError(SystemError{status}));
}

} // namespace

NiltFigmaKeychainCredentialStore::Backend NiltFigmaKeychainCredentialStore::platformBackend()
{
    // The entries must follow the order of Backend's fields: read, save, remove. Each reduces the
    // platform's error to its code, the one detail the error variant carries.
    return {
        [](const QString& service, const QString& account) -> std::expected<std::optional<QByteArray>, int> {
            auto result = CredentialStore::readPassword(service, account);
            if (!result)
                return std::unexpected(result.error().code);
            return *result;
        },
        [](const QString& service, const QString& account, const QByteArray& secret,
           const QString& label) -> std::expected<void, int> {
            if (auto result = CredentialStore::savePassword(service, account, secret, label); !result)
                return std::unexpected(result.error().code);
            return {};
        },
        [](const QString& service, const QString& account) -> std::expected<void, int> {
            if (auto result = CredentialStore::deletePassword(service, account); !result)
                return std::unexpected(result.error().code);
            return {};
        },
    };
}

NiltFigmaKeychainCredentialStore::NiltFigmaKeychainCredentialStore()
    : NiltFigmaKeychainCredentialStore(QString::fromLatin1(defaultService), QString::fromLatin1(defaultAccount))
{}

NiltFigmaKeychainCredentialStore::NiltFigmaKeychainCredentialStore(QString service, QString account, Backend backend)
    : service_(std::move(service)),
      account_(std::move(account)),
      backend_(std::move(backend))
{}

std::expected<std::optional<NiltFigmaPersonalAccessToken>, NiltFigmaCredentialStoreError>
NiltFigmaKeychainCredentialStore::readToken()
{
    const auto stored = backend_.read(service_, account_);
    if (!stored)
        return systemError(stored.error());
    // An absent item is a success that holds nothing, so callers test the inner optional apart
    // from the error.
    if (!*stored)
        return std::nullopt;
    // Stateless makes a sequence cut off at the end of the bytes an error instead of holding it
    // back for a next chunk.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion to QString is what runs the decoding, so hasError() tells something only
    // after this line.
    const QString text = decoder.decode(**stored);
    if (decoder.hasError())
        return systemError(0);
    // Text that decodes but breaks the token's rules fills the variant's other alternative, which
    // lets a caller tell a bad token from a keyring failure.
    auto token = NiltFigmaPersonalAccessToken::validating(text);
    if (!token)
        return std::unexpected(NiltFigmaCredentialStoreError(token.error()));
    return std::optional(std::move(*token));
}

std::expected<void, NiltFigmaCredentialStoreError>
NiltFigmaKeychainCredentialStore::saveToken(const NiltFigmaPersonalAccessToken& token)
{
    if (auto saved = backend_.save(service_, account_, token.rawValue().toUtf8(), QString::fromLatin1(itemLabel));
        !saved)
        return systemError(saved.error());
    return {};
}

std::expected<void, NiltFigmaCredentialStoreError> NiltFigmaKeychainCredentialStore::deleteToken()
{
    if (auto removed = backend_.remove(service_, account_); !removed)
        return systemError(removed.error());
    return {};
}

} // namespace nilt
