/*
 * Builds Figma file requests, sends them with Qt and turns the outcome into a body or one error.
 * makeNiltFigmaFileRequest makes the request, perform collects the answer up to a byte limit and
 * reports it through a callback, and checkedNiltFigmaResponse judges that report. The last two
 * must be given the same limit: perform keeps one byte more than allowed, and that extra byte is
 * how the check knows the answer was too large.
 */
#include "figma/NiltFigmaRestTransport.h"

#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QPointer>

namespace nilt {
namespace {

// A jar that keeps nothing and offers nothing.
class NoCookieJar : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};

} // namespace

QUrl niltFigmaRestAPIBaseURL() { return QUrl(QStringLiteral("https://api.figma.com")); }

QNetworkRequest makeNiltFigmaFileRequest(const QUrl& baseURL, const QString& fileKey, const QStringList& endpoint,
                                         const NiltFigmaPersonalAccessToken& token, int timeoutMs)
{
    QUrl url = baseURL;
    QString path = url.path();
    // A base with or without a trailing slash gives the same path; with an empty base path this
    // adds the leading slash.
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    QStringList components{QStringLiteral("v1"), QStringLiteral("files"), fileKey};
    components += endpoint;
    QStringList encoded;
    // Each component is encoded by itself, so a slash in a file key becomes %2F and adds no path
    // segment. StrictMode then takes the text as already encoded; the default mode would turn its
    // % into %25.
    for (const QString& component : components)
        encoded.push_back(QString::fromLatin1(QUrl::toPercentEncoding(component)));
    url.setPath(path + encoded.join(QLatin1Char('/')), QUrl::StrictMode);
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(timeoutMs);
    request.setRawHeader("Accept", "application/json");
    request.setRawHeader("X-Figma-Token", token.rawValue().toLatin1());
    return request;
}

NiltFigmaNetworkTransport::NiltFigmaNetworkTransport() : network_(std::make_unique<QNetworkAccessManager>())
{
    network_->setCookieJar(new NoCookieJar);
    network_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    // Milliseconds, for requests that set no timeout of their own.
    network_->setTransferTimeout(20'000);
}

NiltFigmaNetworkTransport::~NiltFigmaNetworkTransport() = default;

void NiltFigmaNetworkTransport::perform(const QNetworkRequest& request, qint64 bodyLimit, Completion done)
{
    QNetworkRequest sent = request;
    sent.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    sent.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    sent.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    sent.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    sent.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = network_->get(sent);
    auto body = std::make_shared<QByteArray>();
    // Read as it arrives and stop one byte past the limit, so an endless
    // answer cannot fill the memory before it is refused.
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, body, bodyLimit] {
        // With a limit of 100 and 60 bytes held this reads at most 41, so the body never passes
        // 101.
        body->append(reply->read(bodyLimit + 1 - body->size()));
        if (body->size() > bodyLimit)
            reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, body, bodyLimit, done = std::move(done)] {
        reply->deleteLater();
        // Picks up bytes still buffered when the reply ends. After a cut the body already holds
        // bodyLimit + 1 bytes, and nothing more is read.
        if (body->size() <= bodyLimit)
            body->append(reply->read(bodyLimit + 1 - body->size()));
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // The abort also sets OperationCanceledError, so cutOff is what tells an answer stopped
        // for its size from a cancelled one; it is passed on as a response below, not as a
        // failure.
        const bool cutOff = body->size() > bodyLimit;
        const bool cancelled = reply->error() == QNetworkReply::OperationCanceledError;
        if (!status.isValid() && !cutOff) {
            done(std::unexpected(NiltFigmaHTTPFailure{cancelled, std::nullopt}));
            return;
        }
        // An HTTP error status arrives as a reply error too; the status
        // says more, and the client maps it.
        if (!cutOff && reply->error() != QNetworkReply::NoError
            && reply->error() < QNetworkReply::ContentAccessDenied) {
            // Errors below ContentAccessDenied are connection and proxy errors. A 200 whose
            // connection broke midway ends here, so a partial body is not taken for a whole one.
            done(std::unexpected(NiltFigmaHTTPFailure{cancelled, std::nullopt}));
            return;
        }
        const QString contentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
        done(NiltFigmaHTTPResponse{status.isValid() ? std::optional(status.toInt()) : std::nullopt, *body,
                                   contentType.section(u';', 0, 0).trimmed()});
    });
}

std::expected<QByteArray, NiltFigmaAuthorizedMetadataError>
checkedNiltFigmaResponse(const std::expected<NiltFigmaHTTPResponse, NiltFigmaHTTPFailure>& result, qint64 bodyLimit)
{
    using E = NiltFigmaAuthorizedMetadataError;
    // isCancellation is not read here: a cancelled request without an error of its own becomes
    // transportFailed.
    if (!result)
        return std::unexpected(result.error().error.value_or(E::transportFailed));
    if (!result->statusCode)
        return std::unexpected(E::invalidResponse);
    const int status = *result->statusCode;
    if (status == 401 || status == 403)
        return std::unexpected(E::authorizationDenied);
    if (status == 404)
        return std::unexpected(E::fileNotFound);
    if (status == 429)
        return std::unexpected(E::rateLimited);
    if (status >= 500 && status <= 599)
        return std::unexpected(E::serviceUnavailable);
    // Redirects are not followed, so a 302 ends here, as does a 204.
    if (status != 200)
        return std::unexpected(E::invalidResponse);
    // A body of exactly bodyLimit bytes passes. The status is judged first, so an oversized 404 is
    // still fileNotFound.
    if (result->body.size() > bodyLimit)
        return std::unexpected(E::responseTooLarge);
    return result->body;
}

} // namespace nilt
