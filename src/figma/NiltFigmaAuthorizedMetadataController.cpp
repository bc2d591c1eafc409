#include "figma/NiltFigmaAuthorizedMetadataController.h"

#include "platform/CredentialStore.h"

#include <QPointer>

namespace nilt {
namespace {

using E = NiltFigmaAuthorizedMetadataError;

const QString keyringService = QStringLiteral("trelm.nilt.figma");
const QString keyringAccount = QStringLiteral("personal-access-token");

std::function<std::unique_ptr<NiltFigmaAuthorizedMetadataController>()>& defaultFactory()
{
    static std::function<std::unique_ptr<NiltFigmaAuthorizedMetadataController>()> factory;
    return factory;
}

} // namespace

std::expected<std::optional<NiltFigmaPersonalAccessToken>, E> NiltFigmaKeyringCredentialStore::readToken()
{
    const auto stored = CredentialStore::readPassword(keyringService, keyringAccount);
    if (!stored)
        return std::unexpected(E::secureStorageUnavailable);
    if (!*stored)
        return std::optional<NiltFigmaPersonalAccessToken>();
    auto token = NiltFigmaPersonalAccessToken::validating(QString::fromUtf8(**stored));
    if (!token)
        return std::unexpected(E::secureStorageUnavailable);
    return std::optional(*token);
}

std::expected<void, E> NiltFigmaKeyringCredentialStore::saveToken(const NiltFigmaPersonalAccessToken& token)
{
    if (!CredentialStore::savePassword(keyringService, keyringAccount, token.rawValue().toUtf8(),
                                       QStringLiteral("Figma personal access token")))
        return std::unexpected(E::secureStorageUnavailable);
    return {};
}

std::expected<void, E> NiltFigmaKeyringCredentialStore::deleteToken()
{
    if (!CredentialStore::deletePassword(keyringService, keyringAccount))
        return std::unexpected(E::secureStorageUnavailable);
    return {};
}

NiltFigmaAuthorizedMetadataController::NiltFigmaAuthorizedMetadataController(
    std::shared_ptr<NiltFigmaCredentialStore> store, NiltFigmaMetadataFetch fetch, QObject* parent)
    : QObject(parent)
    , store_(std::move(store))
    , fetch_(std::move(fetch))
{
}

std::unique_ptr<NiltFigmaAuthorizedMetadataController> NiltFigmaAuthorizedMetadataController::makeDefault()
{
    if (defaultFactory())
        return defaultFactory()();
    auto client = std::make_shared<NiltFigmaMetadataAPIClient>();
    return std::make_unique<NiltFigmaAuthorizedMetadataController>(
        std::make_shared<NiltFigmaKeyringCredentialStore>(),
        [client](const NiltFigmaLinkPreview& preview, const NiltFigmaPersonalAccessToken& token,
                 NiltFigmaMetadataAPIClient::Completion done) { client->fetchMetadata(preview, token, std::move(done)); });
}

void NiltFigmaAuthorizedMetadataController::setDefaultFactory(
    std::function<std::unique_ptr<NiltFigmaAuthorizedMetadataController>()> factory)
{
    defaultFactory() = std::move(factory);
}

void NiltFigmaAuthorizedMetadataController::setTokenDraft(const QString& text)
{
    tokenDraft_ = text;
}

void NiltFigmaAuthorizedMetadataController::fail(E error)
{
    phase_ = Phase::failed;
    error_ = error;
    metadata_.reset();
    emit changed();
}

void NiltFigmaAuthorizedMetadataController::refreshStoredCredential()
{
    const auto stored = store_->readToken();
    if (!stored) {
        ++generation_;
        hasStoredCredential_ = false;
        fail(E::secureStorageUnavailable);
        return;
    }
    hasStoredCredential_ = stored->has_value();
    emit changed();
}

void NiltFigmaAuthorizedMetadataController::cancel()
{
    ++generation_;
    phase_ = Phase::idle;
    metadata_.reset();
    error_.reset();
    emit changed();
}

void NiltFigmaAuthorizedMetadataController::connectToken(const NiltFigmaLinkPreview& preview)
{
    ++generation_;
    const auto token = NiltFigmaPersonalAccessToken::validating(tokenDraft_);
    if (!token) {
        fail(E::invalidCredential);
        return;
    }
    if (!store_->saveToken(*token)) {
        fail(E::secureStorageUnavailable);
        return;
    }
    // The secret leaves the field as soon as it is kept.
    tokenDraft_.clear();
    hasStoredCredential_ = true;
    fetch(preview, *token);
}

void NiltFigmaAuthorizedMetadataController::readMetadata(const NiltFigmaLinkPreview& preview)
{
    ++generation_;
    const auto stored = store_->readToken();
    if (!stored) {
        fail(E::secureStorageUnavailable);
        return;
    }
    if (!*stored) {
        hasStoredCredential_ = false;
        fail(E::credentialMissing);
        return;
    }
    hasStoredCredential_ = true;
    fetch(preview, **stored);
}

void NiltFigmaAuthorizedMetadataController::fetch(const NiltFigmaLinkPreview& preview,
                                                  const NiltFigmaPersonalAccessToken& token)
{
    phase_ = Phase::loading;
    metadata_.reset();
    error_.reset();
    emit changed();
    const quint64 generation = generation_;
    QPointer<NiltFigmaAuthorizedMetadataController> self(this);
    fetch_(preview, token, [self, generation](std::expected<NiltFigmaOfficialFileMetadata, E> result) {
        if (!self || self->generation_ != generation)
            return;
        if (!result) {
            self->fail(result.error());
            return;
        }
        self->phase_ = Phase::loaded;
        self->metadata_ = std::move(*result);
        emit self->changed();
    });
}

void NiltFigmaAuthorizedMetadataController::disconnectToken()
{
    ++generation_;
    if (!store_->deleteToken()) {
        fail(E::secureStorageUnavailable);
        return;
    }
    hasStoredCredential_ = false;
    tokenDraft_.clear();
    phase_ = Phase::idle;
    metadata_.reset();
    error_.reset();
    emit changed();
}

} // namespace nilt
