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

// Reads GET /v1/files/<key>/meta. Never retries, never caches.
class NiltFigmaMetadataAPIClient {
public:
    static constexpr qint64 maximumResponseBytes = 2'000'000;
    static constexpr int timeoutMs = 20'000;
    using Completion =
        std::function<void(std::expected<NiltFigmaOfficialFileMetadata, NiltFigmaAuthorizedMetadataError>)>;

    // The Figma REST API over the network.
    NiltFigmaMetadataAPIClient();
    NiltFigmaMetadataAPIClient(QUrl baseURL, std::shared_ptr<NiltFigmaHTTPTransport> transport);

    [[nodiscard]] QNetworkRequest makeRequest(const QString& fileKey, const NiltFigmaPersonalAccessToken& token) const;
    // Only the link's file key is used. `done` runs once, on this thread.
    void fetchMetadata(const NiltFigmaLinkPreview& link, const NiltFigmaPersonalAccessToken& token, Completion done) const;

private:
    QUrl baseURL_;
    std::shared_ptr<NiltFigmaHTTPTransport> transport_;
};

} // namespace nilt
