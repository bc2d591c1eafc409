/*
 * Fetches a Figma file's metadata and decodes the JSON answer. The client builds a request from
 * the link's file key and the token, hands it to the transport, and in the callback checks the
 * response before decoding its body. A failure of either step reaches the completion as one
 * metadata failure that carries the specific error.
 */
#include "figma/NiltFigmaMetadataAPI.h"

#include "platform/JsonParsing.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace nilt {
namespace {

// A text under `key`: none when absent or null, a failure for another type.
bool readOptionalText(const QJsonObject& object, const char* key, std::optional<QString>& out)
{
    // Looking up an absent key gives an undefined value, which Qt keeps apart from an explicit
    // null; both count as no value here, and `out` stays as it was.
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isString())
        return false;
    out = value.toString();
    return true;
}

} // namespace

std::expected<NiltFigmaOfficialFileMetadata, NiltFigmaAuthorizedMetadataError>
decodeNiltFigmaFileMetadata(const QByteArray& body)
{
    const auto invalid = std::unexpected(NiltFigmaAuthorizedMetadataError::invalidResponse);
    QJsonParseError error;
    const QJsonDocument document = JsonParsing::parse(body, &error);
    // Both tests are needed: an answer such as [] parses without error but is no object.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return invalid;
    // A missing "file" comes back undefined, so the object test refuses it as well.
    const QJsonValue file = document.object().value(QStringLiteral("file"));
    if (!file.isObject())
        return invalid;
    const QJsonObject object = file.toObject();
    // The one required text. An empty name is accepted, since only the type is tested.
    const QJsonValue name = object.value(QStringLiteral("name"));
    if (!name.isString())
        return invalid;
    NiltFigmaOfficialFileMetadata metadata;
    metadata.name = name.toString();
    // The chain stops at the first key of a wrong type. Fields read before it are already set, but
    // the whole result is then dropped, so no caller sees partial metadata.
    const bool read = readOptionalText(object, "folder_name", metadata.folderName)
                      && readOptionalText(object, "last_touched_at", metadata.lastTouchedAt)
                      && readOptionalText(object, "editorType", metadata.editorType)
                      && readOptionalText(object, "version", metadata.version)
                      && readOptionalText(object, "role", metadata.role)
                      && readOptionalText(object, "link_access", metadata.linkAccess);
    if (!read)
        return invalid;
    return metadata;
}

NiltFigmaMetadataAPIClient::NiltFigmaMetadataAPIClient()
    : NiltFigmaMetadataAPIClient(niltFigmaRestAPIBaseURL(), std::make_shared<NiltFigmaNetworkTransport>())
{}

NiltFigmaMetadataAPIClient::NiltFigmaMetadataAPIClient(QUrl baseURL, std::shared_ptr<NiltFigmaHTTPTransport> transport)
    : baseURL_(std::move(baseURL)),
      transport_(std::move(transport))
{}

QNetworkRequest NiltFigmaMetadataAPIClient::makeRequest(const QString& fileKey,
                                                        const NiltFigmaPersonalAccessToken& token) const
{
    // The list holds the path part that follows the file key, as in /v1/files/<key>/meta.
    return makeNiltFigmaFileRequest(baseURL_, fileKey, {QStringLiteral("meta")}, token, timeoutMs);
}

void NiltFigmaMetadataAPIClient::fetchMetadata(const NiltFigmaLinkPreview& link,
                                               const NiltFigmaPersonalAccessToken& token,
                                               NiltFigmaMetadataCompletion completion)
{
    // The callback owns the completion and captures neither the client, the link nor the token, so
    // it depends on none of them living until the answer arrives. The token is used only to build
    // the request.
    transport_->perform(
        makeRequest(link.fileKey, token), maximumResponseBytes,
        [done = std::move(completion)](const std::expected<NiltFigmaHTTPResponse, NiltFigmaHTTPFailure>& result) {
            // The same size limit goes to the transport and to this check, so both must keep using
            // the one constant.
            const auto body = checkedNiltFigmaResponse(result, maximumResponseBytes);
            // The decoder runs only on a body that passed the check. The other branch spells out
            // the full type because both sides of the conditional must agree on one.
            auto metadata = body ? decodeNiltFigmaFileMetadata(*body)
                                 : std::expected<NiltFigmaOfficialFileMetadata, NiltFigmaAuthorizedMetadataError>(
                                     std::unexpected(body.error()));
            // Exactly one branch calls the completion, so each transport result is reported once.
            if (!metadata)
                done(std::unexpected(NiltFigmaFetchFailure{NiltFigmaFetchFailure::Kind::metadata, metadata.error()}));
            else
                done(std::move(*metadata));
        });
}

} // namespace nilt
