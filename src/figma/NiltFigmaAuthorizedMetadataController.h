#pragma once

#include "figma/NiltFigmaMetadataAPI.h"
#include "figma/NiltFigmaRestTransport.h"

#include <QObject>
#include <QString>

#include <expected>
#include <functional>
#include <memory>
#include <optional>

namespace nilt {

// Where the personal access token is kept between sessions.
class NiltFigmaCredentialStore {
public:
    virtual ~NiltFigmaCredentialStore() = default;
    // None when no token is stored; a stored text that is no valid token
    // fails like an unreadable store.
    virtual std::expected<std::optional<NiltFigmaPersonalAccessToken>, NiltFigmaAuthorizedMetadataError> readToken() = 0;
    virtual std::expected<void, NiltFigmaAuthorizedMetadataError> saveToken(const NiltFigmaPersonalAccessToken& token) = 0;
    virtual std::expected<void, NiltFigmaAuthorizedMetadataError> deleteToken() = 0;
};

// The user's keyring (Secret Service): one item of our own schema.
class NiltFigmaKeyringCredentialStore final : public NiltFigmaCredentialStore {
public:
    std::expected<std::optional<NiltFigmaPersonalAccessToken>, NiltFigmaAuthorizedMetadataError> readToken() override;
    std::expected<void, NiltFigmaAuthorizedMetadataError> saveToken(const NiltFigmaPersonalAccessToken& token) override;
    std::expected<void, NiltFigmaAuthorizedMetadataError> deleteToken() override;
};

using NiltFigmaMetadataFetch = std::function<void(const NiltFigmaLinkPreview&, const NiltFigmaPersonalAccessToken&,
                                                  NiltFigmaMetadataAPIClient::Completion)>;

// The token and the metadata request of the link import sheet. Every
// request and reset starts a new generation; answers of an older one are
// dropped, so a late reply never reaches a panel that moved on.
class NiltFigmaAuthorizedMetadataController : public QObject {
    Q_OBJECT
public:
    enum class Phase { idle, loading, loaded, failed };

    NiltFigmaAuthorizedMetadataController(std::shared_ptr<NiltFigmaCredentialStore> store, NiltFigmaMetadataFetch fetch,
                                          QObject* parent = nullptr);
    // The keyring and the Figma REST API; tests swap the factory.
    static std::unique_ptr<NiltFigmaAuthorizedMetadataController> makeDefault();
    static void setDefaultFactory(std::function<std::unique_ptr<NiltFigmaAuthorizedMetadataController>()> factory);

    [[nodiscard]] const QString& tokenDraft() const { return tokenDraft_; }
    void setTokenDraft(const QString& text);
    [[nodiscard]] bool hasStoredCredential() const { return hasStoredCredential_; }
    [[nodiscard]] Phase phase() const { return phase_; }
    [[nodiscard]] bool isLoading() const { return phase_ == Phase::loading; }
    [[nodiscard]] const std::optional<NiltFigmaOfficialFileMetadata>& metadata() const { return metadata_; }
    [[nodiscard]] std::optional<NiltFigmaAuthorizedMetadataError> error() const { return error_; }

    void refreshStoredCredential();
    void cancel();
    // Validates and stores the typed token, empties the field, then reads.
    void connectToken(const NiltFigmaLinkPreview& preview);
    void readMetadata(const NiltFigmaLinkPreview& preview);
    void disconnectToken();

signals:
    void changed();

private:
    void fail(NiltFigmaAuthorizedMetadataError error);
    void fetch(const NiltFigmaLinkPreview& preview, const NiltFigmaPersonalAccessToken& token);

    std::shared_ptr<NiltFigmaCredentialStore> store_;
    NiltFigmaMetadataFetch fetch_;
    QString tokenDraft_;
    bool hasStoredCredential_ = false;
    Phase phase_ = Phase::idle;
    std::optional<NiltFigmaOfficialFileMetadata> metadata_;
    std::optional<NiltFigmaAuthorizedMetadataError> error_;
    quint64 generation_ = 0;
};

} // namespace nilt
