#pragma once

#include "figma/NiltFigmaAuthorizedMetadataError.h"
#include "figma/NiltFigmaLinkPreview.h"
#include "figma/NiltFigmaPersonalAccessToken.h"

#include <QByteArray>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>

#include <expected>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace nilt {

// A file's metadata as the Figma REST API reports it.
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

// What came back from one HTTP request: the status (none when the
// response was not HTTP) and the body.
struct NiltFigmaHTTPResponse {
    std::optional<int> statusCode;
    QByteArray body;
    // The media type the response names, without parameters; empty when none.
    QString mimeType;
};

// A request that ended without a usable response. A transport may already
// know the reason (a body over its limit); otherwise the caller decides.
struct NiltFigmaHTTPFailure {
    bool isCancellation = false;
    std::optional<NiltFigmaAuthorizedMetadataError> error;
};

using NiltFigmaHTTPCompletion = std::function<void(std::expected<NiltFigmaHTTPResponse, NiltFigmaHTTPFailure>)>;

// Performs one request; the completion runs once, on the main thread.
class NiltFigmaHTTPTransport {
public:
    virtual ~NiltFigmaHTTPTransport() = default;
    virtual void perform(const QNetworkRequest& request, NiltFigmaHTTPCompletion completion) = 0;
};

// Requests through the network stack with no cookies, no cache and no
// redirects followed (a redirect comes back as the final response). A body
// is cut off, and the request failed as `responseTooLarge`, as soon as it
// grows past `maximumBodyBytes`: an oversized answer is never held whole.
class NiltFigmaNetworkTransport : public NiltFigmaHTTPTransport {
public:
    explicit NiltFigmaNetworkTransport(qint64 maximumBodyBytes);
    ~NiltFigmaNetworkTransport() override;
    void perform(const QNetworkRequest& request, NiltFigmaHTTPCompletion completion) override;

private:
    qint64 maximumBodyBytes_;
    std::unique_ptr<QNetworkAccessManager> manager_;
};

// Why a metadata fetch failed: one of the reasons the sheet words, the
// calling task's cancellation, or any other error.
struct NiltFigmaFetchFailure {
    enum class Kind { metadata, cancellation, other };
    Kind kind = Kind::other;
    NiltFigmaAuthorizedMetadataError error = NiltFigmaAuthorizedMetadataError::transportFailed;
};

using NiltFigmaMetadataCompletion =
    std::function<void(std::expected<NiltFigmaOfficialFileMetadata, NiltFigmaFetchFailure>)>;

// Reads the metadata of the file a link names, with a token.
class NiltFigmaMetadataFetching {
public:
    virtual ~NiltFigmaMetadataFetching() = default;
    virtual void fetchMetadata(const NiltFigmaLinkPreview& link, const NiltFigmaPersonalAccessToken& token,
                               NiltFigmaMetadataCompletion completion) = 0;
};

// GET <baseURL>/v1/files/<fileKey>/meta with the token in "X-Figma-Token".
class NiltFigmaMetadataAPIClient : public NiltFigmaMetadataFetching {
public:
    static constexpr qint64 maximumResponseBytes = 2'000'000;
    static QUrl defaultBaseURL() { return QUrl(QStringLiteral("https://api.figma.com")); }

    NiltFigmaMetadataAPIClient();
    NiltFigmaMetadataAPIClient(QUrl baseURL, std::shared_ptr<NiltFigmaHTTPTransport> transport);

    void fetchMetadata(const NiltFigmaLinkPreview& link, const NiltFigmaPersonalAccessToken& token,
                       NiltFigmaMetadataCompletion completion) override;

    // The request for a file key: the key is one path segment, whatever it
    // holds.
    [[nodiscard]] static QNetworkRequest metadataRequest(const QUrl& baseURL, const QString& fileKey,
                                                         const NiltFigmaPersonalAccessToken& token);
    // 200 with a body that holds "file" gives the metadata; each other
    // status its reason.
    [[nodiscard]] static std::expected<NiltFigmaOfficialFileMetadata, NiltFigmaAuthorizedMetadataError>
    metadataFromResponse(const NiltFigmaHTTPResponse& response);

private:
    QUrl baseURL_;
    std::shared_ptr<NiltFigmaHTTPTransport> transport_;
};

} // namespace nilt
