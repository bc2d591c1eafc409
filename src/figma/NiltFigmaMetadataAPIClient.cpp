/*
 * Turns a file key and a token into one GET request, sends it through a transport, and turns the
 * answer into typed metadata or one failure reason. Control runs from fetchMetadata to
 * metadataRequest, then the transport's perform, and comes back through a callback into
 * metadataFromResponse. The network transport reports a status and body whatever the status is;
 * judging the status is left to the client. The body limit is applied twice, while bytes arrive
 * and again before parsing, so it also holds for another transport passed to the constructor.
 */
#include "figma/NiltFigmaMetadataAPIClient.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

namespace nilt {
namespace {

using Error = NiltFigmaAuthorizedMetadataError;

// An absent key, a JSON null and a value of another type all give nullopt, so an odd optional
// field never fails the whole answer. An empty JSON string is kept as an empty string, distinct
// from nullopt.
std::optional<QString> optionalString(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isString())
        return value.toString();
    return std::nullopt;
}

} // namespace

NiltFigmaNetworkTransport::NiltFigmaNetworkTransport(qint64 maximumBodyBytes)
    : maximumBodyBytes_(maximumBodyBytes)
    , manager_(std::make_unique<QNetworkAccessManager>())
{
    manager_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    // The timeout, in milliseconds, counts time without any bytes moving, not the total length of
    // the transfer.
    manager_->setTransferTimeout(20'000);
}

NiltFigmaNetworkTransport::~NiltFigmaNetworkTransport() = default;

void NiltFigmaNetworkTransport::perform(const QNetworkRequest& request, NiltFigmaHTTPCompletion completion)
{
    // The attributes go on a copy because the caller's request is const, and they replace whatever
    // it had set for cache, cookies and redirects.
    QNetworkRequest sent = request;
    sent.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    sent.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    sent.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    sent.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    sent.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = manager_->get(sent);
    // Both handlers outlive this call and need the same flag, hence shared ownership rather than a
    // local variable.
    auto tooLarge = std::make_shared<bool>(false);
    const qint64 limit = maximumBodyBytes_;
    // A body of exactly the limit passes; one byte more aborts. The flag is set before abort()
    // because aborting makes the reply emit finished, whose handler must already see the reason.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, tooLarge, limit](qint64 received, qint64) {
        if (received > limit && !*tooLarge) {
            *tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, tooLarge, completion = std::move(completion)] {
        // The reply is the sender of the running signal, so it is deleted later from the event
        // loop; its attributes and body stay readable for the rest of this handler.
        reply->deleteLater();
        // Tested before the status, since the headers of an oversized answer have usually arrived
        // and its status would look like a normal response.
        if (*tooLarge) {
            completion(std::unexpected(NiltFigmaHTTPFailure{false, Error::responseTooLarge}));
            return;
        }
        // The presence of a status decides here, not reply->error(), because Qt also reports an
        // error for statuses such as 404, which must reach the caller as responses.
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid()) {
            completion(std::unexpected(
                NiltFigmaHTTPFailure{reply->error() == QNetworkReply::OperationCanceledError, std::nullopt}));
            return;
        }
        const QString contentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
        // Cuts the header at the first semicolon: "application/json; charset=utf-8" becomes
        // "application/json".
        completion(NiltFigmaHTTPResponse{status.toInt(), reply->readAll(), contentType.section(u';', 0, 0).trimmed()});
    });
}

NiltFigmaMetadataAPIClient::NiltFigmaMetadataAPIClient()
    : NiltFigmaMetadataAPIClient(defaultBaseURL(), std::make_shared<NiltFigmaNetworkTransport>(maximumResponseBytes))
{
}

NiltFigmaMetadataAPIClient::NiltFigmaMetadataAPIClient(QUrl baseURL, std::shared_ptr<NiltFigmaHTTPTransport> transport)
    : baseURL_(std::move(baseURL)), transport_(std::move(transport))
{
}

QNetworkRequest NiltFigmaMetadataAPIClient::metadataRequest(const QUrl& baseURL, const QString& fileKey,
                                                            const NiltFigmaPersonalAccessToken& token)
{
    QUrl url = baseURL;
    QString path = url.path(QUrl::FullyEncoded);
    if (!path.endsWith(u'/'))
        path += u'/';
    // Percent-encoded as one segment: a key cannot add a path or a query.
    path += QStringLiteral("v1/files/") + QString::fromLatin1(QUrl::toPercentEncoding(fileKey)) + QStringLiteral("/meta");
    // StrictMode takes the existing percent signs as encoding. A key a/b stays a%2Fb; a decoded
    // mode would turn its percent sign into %25.
    url.setPath(path, QUrl::StrictMode);
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "application/json");
    request.setRawHeader("X-Figma-Token", token.rawValue.toUtf8());
    request.setTransferTimeout(20'000);
    return request;
}

std::expected<NiltFigmaOfficialFileMetadata, NiltFigmaAuthorizedMetadataError>
NiltFigmaMetadataAPIClient::metadataFromResponse(const NiltFigmaHTTPResponse& response)
{
    // The network transport always fills in the status; this covers other transports that leave it
    // empty.
    if (!response.statusCode)
        return std::unexpected(Error::invalidResponse);
    const int status = *response.statusCode;
    if (status == 401 || status == 403)
        return std::unexpected(Error::authorizationDenied);
    if (status == 404)
        return std::unexpected(Error::fileNotFound);
    if (status == 429)
        return std::unexpected(Error::rateLimited);
    if (status >= 500 && status <= 599)
        return std::unexpected(Error::serviceUnavailable);
    // What is left after the named statuses, such as a 204 or an unfollowed 302, is
    // invalidResponse, so the body is parsed for a 200 alone.
    if (status != 200)
        return std::unexpected(Error::invalidResponse);
    if (response.body.size() > maximumResponseBytes)
        return std::unexpected(Error::responseTooLarge);
    // Unparsable JSON needs no check of its own: it gives a null document, whose object is empty,
    // so "file" is missing and the next test rejects it.
    const QJsonDocument json = QJsonDocument::fromJson(response.body);
    const QJsonValue file = json.object().value(QLatin1String("file"));
    // The name is the one required field; the others may each be missing.
    if (!file.isObject() || !file.toObject().value(QLatin1String("name")).isString())
        return std::unexpected(Error::invalidResponse);
    const QJsonObject object = file.toObject();
    return NiltFigmaOfficialFileMetadata{
        object.value(QLatin1String("name")).toString(), optionalString(object, "folder_name"),
        optionalString(object, "last_touched_at"),     optionalString(object, "editorType"),
        optionalString(object, "version"),             optionalString(object, "role"),
        optionalString(object, "link_access")};
}

void NiltFigmaMetadataAPIClient::fetchMetadata(const NiltFigmaLinkPreview& link,
                                               const NiltFigmaPersonalAccessToken& token,
                                               NiltFigmaMetadataCompletion completion)
{
    transport_->perform(metadataRequest(baseURL_, link.fileKey, token),
                        [completion = std::move(completion)](std::expected<NiltFigmaHTTPResponse, NiltFigmaHTTPFailure> result) {
                            using Failure = NiltFigmaFetchFailure;
                            // A reason the transport already knows is kept, so responseTooLarge
                            // passes through; without one the result is transportFailed.
                            if (!result) {
                                // A cancelled request counts as a failed transport here;
                                // the controller tells the two apart by its task.
                                completion(std::unexpected(Failure{
                                    Failure::Kind::metadata, result.error().error.value_or(Error::transportFailed)}));
                                return;
                            }
                            auto metadata = metadataFromResponse(*result);
                            if (!metadata)
                                completion(std::unexpected(Failure{Failure::Kind::metadata, metadata.error()}));
                            else
                                completion(std::move(*metadata));
                        });
}

} // namespace nilt
