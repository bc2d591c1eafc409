/*
 * Writes component properties as JSON bytes for the clipboard and reads them back, either as a
 * versioned payload with defaults or as a bare map of properties. Both readers go through one gate
 * for size and syntax, then check the content and return nothing on the first failure, without a
 * reason. What they do return is complete and not empty.
 */
#include "document/figma/NiltFigmaComponentPropertyOverridesPayload.h"

#include "platform/JsonParsing.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <algorithm>
#include <ranges>

namespace nilt {
namespace {

std::optional<QJsonObject> objectOf(const QByteArray& bytes)
{
    // The size is checked before parsing, so an oversized text costs no parse. Exactly 4 MiB,
    // 4194304 bytes, is still read.
    if (bytes.size() > niltFigmaComponentPropertyClipboardMaximumBytes)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = JsonParsing::parse(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

} // namespace

// An empty map is written as an empty object, which parseNiltFigmaComponentPropertiesText refuses.
QByteArray niltFigmaComponentPropertiesBytes(const NiltFigmaComponentProperties& properties)
{
    return QJsonDocument(toJson(properties)).toJson(QJsonDocument::Indented);
}

QByteArray niltFigmaComponentPropertyOverridesPayloadBytes(const NiltFigmaComponentPropertyOverridesPayload& payload)
{
    const QJsonObject object{
        {QStringLiteral("version"), payload.version},
        {QStringLiteral("overrides"), toJson(payload.overrides)},
        {QStringLiteral("importedDefaults"), toJson(payload.importedDefaults)},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

std::optional<NiltFigmaComponentPropertyOverridesPayload>
parseNiltFigmaComponentPropertyOverridesPayload(const QByteArray& bytes)
{
    const std::optional<QJsonObject> object = objectOf(bytes);
    if (!object)
        return std::nullopt;
    const QJsonValue version = object->value(QStringLiteral("version"));
    // Exactly the integer 1: 1.5 or "1" is another writer's payload.
    if (!version.isDouble() || version.toDouble() != NiltFigmaComponentPropertyOverridesPayload::currentVersion)
        return std::nullopt;
    auto overrides = componentPropertiesFromJson(object->value(QStringLiteral("overrides")));
    auto defaults = componentPropertiesFromJson(object->value(QStringLiteral("importedDefaults")));
    // Both results must be tested before either is dereferenced. Empty defaults need no test here,
    // as they fail the name comparison below.
    if (!overrides || !defaults || overrides->empty())
        return std::nullopt;
    // Both maps iterate in sorted order, so comparing keys pairwise compares the sets of names:
    // overrides A and B fail against defaults A, and against A and C.
    if (!std::ranges::equal(std::views::keys(*overrides), std::views::keys(*defaults)))
        return std::nullopt;
    return NiltFigmaComponentPropertyOverridesPayload{NiltFigmaComponentPropertyOverridesPayload::currentVersion,
                                                      std::move(*overrides), std::move(*defaults)};
}

std::optional<NiltFigmaComponentProperties> parseNiltFigmaComponentPropertiesText(const QByteArray& bytes)
{
    const std::optional<QJsonObject> object = objectOf(bytes);
    if (!object)
        return std::nullopt;
    // A versioned payload does not pass as a bare map, because its "version" member is a number
    // and not a property object.
    auto properties = componentPropertiesFromJson(*object);
    if (!properties || properties->empty())
        return std::nullopt;
    return std::move(*properties);
}

} // namespace nilt
