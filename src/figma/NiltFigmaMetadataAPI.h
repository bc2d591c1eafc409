#pragma once

#include "figma/NiltFigmaLinkPreview.h"
#include "figma/NiltFigmaRestTransport.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <expected>
#include <functional>
#include <memory>
#include <optional>

namespace nilt {

// A Figma file's metadata, texts exactly as the service sent them.
struct NiltFigmaOfficialFileMetadata {
    QString name;
    std::optional<QString> folderName;
    std::optional<QString> lastTouchedAt;
    std::optional<QString> editorType;
    std::optional<QString> version;
    std::optional<QString> role;
    std::optional<QString> linkAccess;

    friend bool operator==(const NiltFigmaOfficialFileMetadata&, const NiltFigmaOfficialFileMetadata&) = default;
};

// The body of a metadata answer: {"file": {"name": ..., ...}}. Absent or
// null optional keys give no value; a wrong type anywhere fails it all.
[[nodiscard]] std::expected<NiltFigmaOfficialFileMetadata, NiltFigmaAuthorizedMetadataError>
decodeNiltFigmaFileMetadata(const QByteArray& body);

// Why a metadata fetch failed: one of the reasons the sheet words, the
// calling task's cancellation, or any other error.
struct NiltFigmaFetchFailure {
    enum class Kind { metadata, cancellation, other };
    Kind kind = Kind::other;
    NiltFigmaAuthorizedMetadataError error = NiltFigmaAuthorizedMetadataError::transportFailed;
};

using NiltFigmaMetadataCompletion =
    std::function<void(std::expected<NiltFigmaOfficialFileMetadata, NiltFigmaFetchFailure>)>;

// Reads the metadata of the file a link names, with a token; the metadata
// controller holds one of these, tests hand it another.
class NiltFigmaMetadataFetching {
public:
    virtual ~NiltFigmaMetadataFetching() = default;
    virtual void fetchMetadata(const NiltFigmaLinkPreview& link, const NiltFigmaPersonalAccessToken& token,
                               NiltFigmaMetadataCompletion completion) = 0;
};

// Reads GET /v1/files/<key>/meta. Never retries, never caches. Every
// failure it reports is a `metadata` one: a cancelled request counts as a
// failed transport, and the controller tells the two apart by its task.
class NiltFigmaMetadataAPIClient : public NiltFigmaMetadataFetching {
public:
    static constexpr qint64 maximumResponseBytes = 2'000'000;
    static constexpr int timeoutMs = 20'000;

    // The Figma REST API over the network.
    NiltFigmaMetadataAPIClient();
    NiltFigmaMetadataAPIClient(QUrl baseURL, std::shared_ptr<NiltFigmaHTTPTransport> transport);

    [[nodiscard]] QNetworkRequest makeRequest(const QString& fileKey, const NiltFigmaPersonalAccessToken& token) const;
    // Only the link's file key is used. `completion` runs once, on this thread.
    void fetchMetadata(const NiltFigmaLinkPreview& link, const NiltFigmaPersonalAccessToken& token,
                       NiltFigmaMetadataCompletion completion) override;

private:
    QUrl baseURL_;
    std::shared_ptr<NiltFigmaHTTPTransport> transport_;
};

} // namespace nilt
