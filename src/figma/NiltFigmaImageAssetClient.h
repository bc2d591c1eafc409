#pragma once

#include "document/figma/NiltFigmaPlanSize.h"
#include "figma/NiltFigmaAuthorizedMetadataController.h"
#include "figma/NiltFigmaMetadataAPI.h"
#include "figma/NiltFigmaPersonalAccessToken.h"
#include "platform/EnumNames.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <map>
#include <memory>
#include <optional>
#include <set>

namespace nilt {

// Why a Figma node import stopped.
enum class NiltFigmaNodeImportError {
    nodeSelectionRequired,
    credentialMissing,
    invalidRequest,
    invalidResponse,
    authorizationDenied,
    fileNotFound,
    nodeNotFound,
    rateLimited,
    serviceUnavailable,
    responseTooLarge,
    nodeLimitExceeded,
    transportFailed,
    secureStorageUnavailable,
    // The answer could not be decoded or mapped in the memory there is.
    outOfMemory,
};

template <>
struct EnumNames<NiltFigmaNodeImportError> {
    static constexpr std::array<std::string_view, 14> names{
        "nodeSelectionRequired",    "credentialMissing", "invalidRequest",    "invalidResponse",
        "authorizationDenied",      "fileNotFound",      "nodeNotFound",      "rateLimited",
        "serviceUnavailable",       "responseTooLarge",  "nodeLimitExceeded", "transportFailed",
        "secureStorageUnavailable", "outOfMemory"};
};

// What the import sheet and the status line say of `error`: memory refused
// is told in the import's own memory message.
[[nodiscard]] QString niltFigmaNodeImportErrorText(NiltFigmaNodeImportError error);

// One downloaded image: its file bytes as received and its pixel size.
struct NiltFigmaImageAsset {
    QByteArray data;
    NiltFigmaPlanSize pixelSize;
    friend bool operator==(const NiltFigmaImageAsset&, const NiltFigmaImageAsset&) = default;
};

// True when any scalar of the text is below U+0020 or is U+007F.
[[nodiscard]] bool containsControlCharacter(const QString& text);

// A fetch that stopped: the caller's task was cancelled, or the images
// request failed for `error`.
struct NiltFigmaImageFetchFailure {
    bool isCancellation = false;
    NiltFigmaNodeImportError error = NiltFigmaNodeImportError::transportFailed;
    friend bool operator==(const NiltFigmaImageFetchFailure&, const NiltFigmaImageFetchFailure&) = default;
};

using NiltFigmaImageAssets = std::map<QString, NiltFigmaImageAsset>;
using NiltFigmaImageAssetCompletion =
    std::function<void(std::expected<NiltFigmaImageAssets, NiltFigmaImageFetchFailure>)>;

// Fetches the bitmaps behind a file's image fills.
class NiltFigmaImageAssetFetching {
public:
    virtual ~NiltFigmaImageAssetFetching() = default;
    virtual void fetchImageAssets(const QString& fileKey, const std::set<QString>& imageReferences,
                                  const NiltFigmaPersonalAccessToken& token, std::shared_ptr<const NiltFigmaTask> task,
                                  NiltFigmaImageAssetCompletion completion) = 0;
};

// Asks the REST API once for the download addresses of a file's image
// fills, then downloads up to 24 of them one after another. Each address
// passes a host guard first (public https hosts only), downloads never
// carry the token, and every download is bounded in bytes, type and
// pixels. An image that cannot be had is left out; only the first request
// or a cancellation fails the fetch.
class NiltFigmaImageAssetAPIClient : public NiltFigmaImageAssetFetching {
public:
    static constexpr int maximumImageCount = 24;
    static constexpr qint64 maximumManifestBytes = 2'000'000;
    static constexpr qint64 maximumImageBytes = 20'000'000;
    static constexpr qint64 maximumTotalImageBytes = 80'000'000;
    static constexpr int maximumPixelDimension = 16'384;
    static constexpr qint64 maximumPixelCount = 64'000'000;

    NiltFigmaImageAssetAPIClient();
    NiltFigmaImageAssetAPIClient(QUrl baseURL, std::shared_ptr<NiltFigmaHTTPTransport> transport);

    void fetchImageAssets(const QString& fileKey, const std::set<QString>& imageReferences,
                          const NiltFigmaPersonalAccessToken& token, std::shared_ptr<const NiltFigmaTask> task,
                          NiltFigmaImageAssetCompletion completion) override;

    [[nodiscard]] static bool isAcceptableImageReference(const QString& reference);
    // The host guard: an https address of a public, named host, without
    // user, password, port or fragment; nothing for any other text.
    [[nodiscard]] static std::optional<QUrl> validatedImageURL(const QString& text);
    // Read from the image's header; nothing when unreadable or over the
    // pixel limits.
    [[nodiscard]] static std::optional<NiltFigmaPlanSize> imagePixelSize(const QByteArray& bytes);
    // The images response: each reference's address, or nothing for a
    // null entry; nothing at all without an "images" object.
    [[nodiscard]] static std::optional<std::map<QString, std::optional<QString>>>
    manifestAddresses(const QByteArray& body);
    [[nodiscard]] static QNetworkRequest imagesRequest(const QUrl& baseURL, const QString& fileKey,
                                                       const NiltFigmaPersonalAccessToken& token);

private:
    QUrl baseURL_;
    std::shared_ptr<NiltFigmaHTTPTransport> transport_;
};

} // namespace nilt
