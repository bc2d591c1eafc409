/*
 * Downloads the bitmaps a Figma file refers to: one request gets a map from image reference to
 * address, then the images follow one at a time. fetchImageAssets() filters, sorts and caps the
 * references and shares a Fetch object with the transport's callbacks; downloadNext() and
 * downloaded() then hand over to each other until no candidate is left. A failure of the first
 * request ends the fetch with an error, while an image that fails on its own is skipped. The
 * completion gets either the images kept or the reason the fetch stopped.
 */
#include "figma/NiltFigmaImageAssetClient.h"

#include "platform/JsonParsing.h"
#include "platform/L10n.h"

#include <QBuffer>
#include <QHostAddress>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <vector>

namespace nilt {

QString niltFigmaNodeImportErrorText(NiltFigmaNodeImportError error)
{
    // Taken apart from the rest because its message lies outside their common key prefix. The
    // other keys end in toString()'s name for the error, so a renamed error needs a renamed string
    // as well.
    if (error == NiltFigmaNodeImportError::outOfMemory)
        return L10n::string(QStringLiteral("imageEditor.status.figmaNodeImportOutOfMemory"));
    return L10n::string(QStringLiteral("nilt.figma.node.error.") + toString(error));
}
namespace {

using ImageAssetError = NiltFigmaNodeImportError;
using Client = NiltFigmaImageAssetAPIClient;

// A null task counts as not cancelled, so callers may pass none.
bool cancelled(const std::shared_ptr<const NiltFigmaTask>& task) { return task && task->isCancelled(); }

// Only 200 is a success. Codes not named here, such as 204 or 302, end as invalidResponse.
std::optional<ImageAssetError> statusError(int status)
{
    if (status == 200)
        return std::nullopt;
    if (status == 400)
        return ImageAssetError::invalidRequest;
    if (status == 401 || status == 403)
        return ImageAssetError::authorizationDenied;
    if (status == 404)
        return ImageAssetError::fileNotFound;
    if (status == 429)
        return ImageAssetError::rateLimited;
    if (status >= 500 && status <= 599)
        return ImageAssetError::serviceUnavailable;
    return ImageAssetError::invalidResponse;
}

// One fetch in progress: the candidates still to download and what came in.
struct Fetch : std::enable_shared_from_this<Fetch> {
    std::shared_ptr<NiltFigmaHTTPTransport> transport;
    std::shared_ptr<const NiltFigmaTask> task;
    NiltFigmaImageAssetCompletion completion;
    std::vector<QString> candidates;
    // The manifest's addresses by reference; an empty optional is an image listed without an
    // address.
    std::map<QString, std::optional<QString>> addresses;
    // Index of the next candidate. It moves on before the candidate is tried, so a failed image is
    // not tried again.
    std::size_t next = 0;
    // Bytes of the images kept so far; rejected downloads do not count.
    qint64 total = 0;
    NiltFigmaImageAssets result;

    void fail(NiltFigmaImageFetchFailure failure) { completion(std::unexpected(failure)); }

    // Starts at most one download and returns. The loop turns again only for candidates that need
    // no request; downloaded() calls back here once an answer has been dealt with.
    void downloadNext()
    {
        while (next < candidates.size()) {
            if (cancelled(task))
                return fail({true});
            const QString reference = candidates[next++];
            const auto address = addresses.find(reference);
            if (address == addresses.end() || !address->second)
                continue;
            const std::optional<QUrl> url = Client::validatedImageURL(*address->second);
            if (!url)
                continue;
            // What is left of the total: with 70,000,000 bytes kept, 10,000,000 remain, and the
            // next request is capped at that instead of the 20,000,000 one image may have. Once
            // nothing is left, the remaining candidates are passed over.
            const qint64 allowance = Client::maximumTotalImageBytes - total;
            if (allowance <= 0)
                continue;
            QNetworkRequest request(*url);
            request.setRawHeader("Accept", "image/*");
            request.setTransferTimeout(30'000);
            request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
            // The callback's shared pointer keeps this object alive while the request runs, so a
            // Fetch must be made with make_shared.
            transport->perform(request, std::min(Client::maximumImageBytes, allowance),
                               [self = shared_from_this(), reference, allowance](auto outcome) {
                                   self->downloaded(reference, allowance, std::move(outcome));
                               });
            return;
        }
        // Also reached with an empty result: a fetch whose images all failed still succeeds.
        completion(std::move(result));
    }

    void downloaded(const QString& reference, qint64 allowance,
                    std::expected<NiltFigmaHTTPResponse, NiltFigmaHTTPFailure> outcome)
    {
        // Tested before the answer is used, so an image that arrives after the cancellation is
        // dropped along with the earlier ones.
        if (cancelled(task) || (!outcome && outcome.error().isCancellation))
            return fail({true});
        // The limits are tested against the body itself, so they hold whatever the transport
        // enforced. A missing status code does not equal 200 and is skipped too.
        if (outcome && outcome->statusCode == 200 && outcome->body.size() <= Client::maximumImageBytes
            && outcome->body.size() <= allowance) {
            // A missing or generic type passes, as the image reader below judges the bytes; a type
            // such as text/html is dropped here.
            const QString mime = outcome->mimeType.toLower();
            const bool typeOK = mime.isEmpty() || mime.startsWith(QLatin1String("image/"))
                                || mime == QLatin1String("application/octet-stream");
            if (typeOK)
                if (const std::optional<NiltFigmaPlanSize> size = Client::imagePixelSize(outcome->body)) {
                    total += outcome->body.size();
                    result.emplace(reference, NiltFigmaImageAsset{outcome->body, *size});
                }
        }
        downloadNext();
    }
};

} // namespace

bool containsControlCharacter(const QString& text)
{
    // UTF-16 units below U+0020 are exactly the scalars below it.
    return std::ranges::any_of(text, [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

NiltFigmaImageAssetAPIClient::NiltFigmaImageAssetAPIClient()
    : NiltFigmaImageAssetAPIClient(niltFigmaRestAPIBaseURL(), std::make_shared<NiltFigmaNetworkTransport>())
{}

NiltFigmaImageAssetAPIClient::NiltFigmaImageAssetAPIClient(QUrl baseURL,
                                                           std::shared_ptr<NiltFigmaHTTPTransport> transport)
    : baseURL_(std::move(baseURL)),
      transport_(std::move(transport))
{}

bool NiltFigmaImageAssetAPIClient::isAcceptableImageReference(const QString& reference)
{
    return !reference.isEmpty() && reference.size() <= 512 && !containsControlCharacter(reference);
}

std::optional<QUrl> NiltFigmaImageAssetAPIClient::validatedImageURL(const QString& text)
{
    // Tested first, so that overlong text costs no parse.
    if (text.size() > 4096)
        return std::nullopt;
    // Tolerant parsing would repair malformed text, and the tests below would then judge another
    // address than the one received.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().toLower() != QLatin1String("https"))
        return std::nullopt;
    const QString host = url.host().toLower();
    // port() is -1 only when the text names no port, so even an explicit 443 is refused.
    if (host.isEmpty() || !url.userInfo().isEmpty() || url.port() != -1 || url.hasFragment())
        return std::nullopt;
    if (host == QLatin1String("localhost") || host.endsWith(QLatin1String(".localhost"))
        || host.endsWith(QLatin1String(".local")))
        return std::nullopt;
    // A host that parses as an IP address is refused, be it public or private; only names go on.
    if (!QHostAddress(host).isNull())
        return std::nullopt;
    return url;
}

std::optional<NiltFigmaPlanSize> NiltFigmaImageAssetAPIClient::imagePixelSize(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The header's size only: the pixels are not decoded.
    const QSize size = reader.size();
    const qint64 width = size.width();
    const qint64 height = size.height();
    // An unreadable header gives a size of -1 by -1 and stops at the first test, which also keeps
    // the division from meeting a zero height. A picture of 16,384 by 16,384 passes the side limit
    // but fails the last test, since 64,000,000 / 16,384 is 3,906.
    if (width <= 0 || height <= 0 || width > maximumPixelDimension || height > maximumPixelDimension
        || width > maximumPixelCount / height)
        return std::nullopt;
    return NiltFigmaPlanSize{double(width), double(height)};
}

std::optional<std::map<QString, std::optional<QString>>>
NiltFigmaImageAssetAPIClient::manifestAddresses(const QByteArray& body)
{
    const QJsonValue images = JsonParsing::parse(body).object().value(QLatin1String("images"));
    if (!images.isObject())
        return std::nullopt;
    std::map<QString, std::optional<QString>> addresses;
    const QJsonObject entries = images.toObject();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        // One entry that is neither text nor null refuses the whole manifest, and the fetch then
        // fails as invalidResponse.
        if (it.value().isString())
            addresses.emplace(it.key(), it.value().toString());
        else if (it.value().isNull())
            addresses.emplace(it.key(), std::nullopt);
        else
            return std::nullopt;
    }
    return addresses;
}

QNetworkRequest NiltFigmaImageAssetAPIClient::imagesRequest(const QUrl& baseURL, const QString& fileKey,
                                                            const NiltFigmaPersonalAccessToken& token)
{
    QNetworkRequest request = makeNiltFigmaFileRequest(baseURL, fileKey, {QStringLiteral("images")}, token, 20'000);
    return request;
}

void NiltFigmaImageAssetAPIClient::fetchImageAssets(const QString& fileKey, const std::set<QString>& imageReferences,
                                                    const NiltFigmaPersonalAccessToken& token,
                                                    std::shared_ptr<const NiltFigmaTask> task,
                                                    NiltFigmaImageAssetCompletion completion)
{
    // The completion can run before this method returns: here, and below when no reference is
    // acceptable.
    if (cancelled(task))
        return completion(std::unexpected(NiltFigmaImageFetchFailure{true}));
    auto fetch = std::make_shared<Fetch>();
    fetch->transport = transport_;
    fetch->task = task;
    fetch->completion = std::move(completion);
    // std::set keeps QString order, which compares UTF-16 units; sort by
    // scalars so that references beyond the BMP fall where they should.
    for (const QString& reference : imageReferences)
        if (isAcceptableImageReference(reference))
            fetch->candidates.push_back(reference);
    // The order decides which references survive the cut below. U+1F600 begins with the unit D83D
    // and would come before U+FF01 by units, but comes after it by scalars.
    std::ranges::sort(fetch->candidates, [](const QString& a, const QString& b) { return a.toUcs4() < b.toUcs4(); });
    if (fetch->candidates.size() > std::size_t(maximumImageCount))
        fetch->candidates.resize(maximumImageCount);
    if (fetch->candidates.empty())
        return fetch->completion(NiltFigmaImageAssets{});
    QNetworkRequest request = imagesRequest(baseURL_, fileKey, token);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // The callback holds the Fetch and not the client, so a fetch under way does not need the
    // client to stay alive.
    transport_->perform(
        request, maximumManifestBytes, [fetch](std::expected<NiltFigmaHTTPResponse, NiltFigmaHTTPFailure> outcome) {
            if (!outcome) {
                // A cancelled task is reported as a cancellation even when the transport names
                // another error.
                if (outcome.error().isCancellation || cancelled(fetch->task))
                    return fetch->fail({true});
                // The transport's own cut-off of an oversized answer keeps its reason.
                const bool tooLarge = outcome.error().error == NiltFigmaAuthorizedMetadataError::responseTooLarge;
                return fetch->fail(
                    {false, tooLarge ? ImageAssetError::responseTooLarge : ImageAssetError::transportFailed});
            }
            if (cancelled(fetch->task))
                return fetch->fail({true});
            // Must come before the status is dereferenced in the next test.
            if (!outcome->statusCode)
                return fetch->fail({false, ImageAssetError::invalidResponse});
            if (const std::optional<ImageAssetError> error = statusError(*outcome->statusCode))
                return fetch->fail({false, *error});
            if (outcome->body.size() > maximumManifestBytes)
                return fetch->fail({false, ImageAssetError::responseTooLarge});
            auto addresses = manifestAddresses(outcome->body);
            if (!addresses)
                return fetch->fail({false, ImageAssetError::invalidResponse});
            // downloadNext() looks the addresses up, so they must be in place before it is called.
            fetch->addresses = std::move(*addresses);
            fetch->downloadNext();
        });
}

} // namespace nilt
