#pragma once

#include "platform/EnumNames.h"

#include <QByteArray>
#include <QNetworkRequest>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <array>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

class QNetworkAccessManager;

namespace nilt {

// Why reading a Figma file's metadata (or its variables) failed; each case
// has its message under "nilt.figma.metadata.error.<case>".
enum class NiltFigmaAuthorizedMetadataError {
    invalidCredential,
    secureStorageUnavailable,
    credentialMissing,
    invalidResponse,
    authorizationDenied,
    fileNotFound,
    rateLimited,
    serviceUnavailable,
    responseTooLarge,
    transportFailed,
};

template <> struct EnumNames<NiltFigmaAuthorizedMetadataError> {
    static constexpr std::array<std::string_view, 10> names{
        "invalidCredential", "secureStorageUnavailable", "credentialMissing", "invalidResponse",
        "authorizationDenied", "fileNotFound",           "rateLimited",       "serviceUnavailable",
        "responseTooLarge",  "transportFailed"};
    static constexpr std::string_view titlePrefix = "nilt.figma.metadata.error.";
};

// A Figma personal access token, valid by construction: 8 to 4096 visible
// ASCII characters once surrounding whitespace is trimmed. Never logged,
// shown or written anywhere but the request header and the keyring.
class NiltFigmaPersonalAccessToken {
public:
    static constexpr qsizetype minimumLength = 8;
    static constexpr qsizetype maximumLength = 4096;

    [[nodiscard]] static std::expected<NiltFigmaPersonalAccessToken, NiltFigmaAuthorizedMetadataError>
    validating(const QString& text);

    [[nodiscard]] const QString& rawValue() const { return rawValue_; }

    friend bool operator==(const NiltFigmaPersonalAccessToken&, const NiltFigmaPersonalAccessToken&) = default;

private:
    explicit NiltFigmaPersonalAccessToken(QString rawValue)
        : rawValue_(std::move(rawValue))
    {
    }
    QString rawValue_;
};

// The Figma REST API's root; clients take another for tests.
[[nodiscard]] QUrl niltFigmaRestAPIBaseURL();

// GET <base>/v1/files/<key>/<components...> with the JSON accept header and
// the token header, no cache, and `timeoutMs`.
[[nodiscard]] QNetworkRequest makeNiltFigmaFileRequest(const QUrl& baseURL, const QString& fileKey,
                                                       const QStringList& endpoint, const NiltFigmaPersonalAccessToken& token,
                                                       int timeoutMs);

// What came back for one request: the HTTP status (none when the answer was
// no HTTP answer) and the body, cut at the limit plus one byte.
struct NiltFigmaHTTPResponse {
    std::optional<int> statusCode;
    QByteArray body;
};

// The one way Figma clients reach the network; tests give another.
class NiltFigmaHTTPTransport {
public:
    using Completion = std::function<void(std::expected<NiltFigmaHTTPResponse, QString>)>;
    virtual ~NiltFigmaHTTPTransport() = default;
    // Calls `done` once, on the calling (main) thread. The body is read up
    // to `bodyLimit` + 1 bytes; a larger answer is cut off there.
    virtual void perform(const QNetworkRequest& request, qint64 bodyLimit, Completion done) = 0;
};

// Qt's network stack without cookies, cache or redirects: a 3xx answer
// ends the request and reaches the client as it is.
class NiltFigmaNetworkTransport : public NiltFigmaHTTPTransport {
public:
    NiltFigmaNetworkTransport();
    ~NiltFigmaNetworkTransport() override;
    void perform(const QNetworkRequest& request, qint64 bodyLimit, Completion done) override;

private:
    std::unique_ptr<QNetworkAccessManager> network_;
};

// The checks every metadata and variables answer goes through, in order:
// a transport failure, no HTTP answer, the status, then the body size.
// The body when all pass.
[[nodiscard]] std::expected<QByteArray, NiltFigmaAuthorizedMetadataError>
checkedNiltFigmaResponse(const std::expected<NiltFigmaHTTPResponse, QString>& result, qint64 bodyLimit);

} // namespace nilt
