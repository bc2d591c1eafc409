#pragma once

#include "figma/NiltFigmaAuthorizedMetadataError.h"
#include "figma/NiltFigmaPersonalAccessToken.h"

#include <QByteArray>
#include <QNetworkRequest>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <expected>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace nilt {

// The Figma REST API's root; clients take another for tests.
[[nodiscard]] QUrl niltFigmaRestAPIBaseURL();

// GET <base>/v1/files/<key>/<components...> with the JSON accept header and
// the token header, no cache, and `timeoutMs`.
[[nodiscard]] QNetworkRequest makeNiltFigmaFileRequest(const QUrl& baseURL, const QString& fileKey,
                                                       const QStringList& endpoint,
                                                       const NiltFigmaPersonalAccessToken& token, int timeoutMs);

// What came back for one request: the HTTP status (none when the answer was
// no HTTP answer), the body, cut at the limit plus one byte, and the media
// type the answer names, without parameters (empty when none).
struct NiltFigmaHTTPResponse {
    std::optional<int> statusCode;
    QByteArray body;
    QString mimeType;
};

// A request that ended without a usable answer: cancelled, or failed for a
// reason the transport already knows (or none, and the client decides).
struct NiltFigmaHTTPFailure {
    bool isCancellation = false;
    std::optional<NiltFigmaAuthorizedMetadataError> error;
};

// The one way Figma clients reach the network; tests give another.
class NiltFigmaHTTPTransport {
public:
    using Completion = std::function<void(std::expected<NiltFigmaHTTPResponse, NiltFigmaHTTPFailure>)>;
    virtual ~NiltFigmaHTTPTransport() = default;
    // Calls `done` once, on the calling (main) thread. The body is read up
    // to `bodyLimit` + 1 bytes; a larger answer is cut off there and the
    // download aborted, so an oversized answer is never held whole.
    virtual void perform(const QNetworkRequest& request, qint64 bodyLimit, Completion done) = 0;
};

// Qt's network stack without cookies, cache or redirects: a 3xx answer
// ends the request and reaches the client as it is. Every request sent
// through it gets these settings, however it was built.
class NiltFigmaNetworkTransport : public NiltFigmaHTTPTransport {
public:
    NiltFigmaNetworkTransport();
    ~NiltFigmaNetworkTransport() override;
    void perform(const QNetworkRequest& request, qint64 bodyLimit, Completion done) override;

private:
    std::unique_ptr<QNetworkAccessManager> network_;
};

// The checks every metadata and variables answer goes through, in order:
// a transport failure (its own reason when it knows one, else
// `transportFailed`), no HTTP answer, the status, then the body size.
// The body when all pass.
[[nodiscard]] std::expected<QByteArray, NiltFigmaAuthorizedMetadataError>
checkedNiltFigmaResponse(const std::expected<NiltFigmaHTTPResponse, NiltFigmaHTTPFailure>& result, qint64 bodyLimit);

} // namespace nilt
