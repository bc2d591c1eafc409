/*
 * Fetches a file's variables, decodes the JSON into a store and resolves a variable id to a colour
 * by following aliases. fetchVariables sends the request through the transport, passes the answer
 * to checkedNiltFigmaResponse and hands an accepted body to decodeNiltFigmaVariables; done gets
 * the store or one error. Decoding is all or nothing: one malformed entry refuses the whole
 * answer. The store's two maps are keyed as the answer's objects are, and resolvedColor depends on
 * both: on variables for each hop, and on collections for the order in which modes are tried.
 */
#include "figma/NiltFigmaVariableStore.h"

#include "platform/JsonParsing.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <algorithm>
#include <cmath>
#include <set>

namespace nilt {
namespace {

using E = NiltFigmaAuthorizedMetadataError;

// A text under `key` when present; false when present but not text.
bool optionalText(const QJsonObject& object, const char* key, std::optional<QString>& out)
{
    // value() gives undefined for a missing key, which leaves out untouched. An explicit null
    // counts as present and fails.
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined())
        return true;
    if (!value.isString())
        return false;
    out = value.toString();
    return true;
}

std::optional<QString> requiredText(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    // An empty string is accepted; a missing key is not text and fails.
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

} // namespace

std::optional<NiltFigmaVariableModeValue> decodeNiltFigmaVariableModeValue(const QJsonValue& value)
{
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        std::optional<QString> type;
        if (!optionalText(object, "type", type))
            return std::nullopt;
        // A missing type compares unequal. An alias without an id, or with an empty one, falls
        // through to the colour check and counts only if it has r, g and b.
        if (type == QLatin1String("VARIABLE_ALIAS")) {
            std::optional<QString> id;
            if (!optionalText(object, "id", id))
                return std::nullopt;
            if (id && !id->isEmpty())
                return NiltFigmaVariableModeValue{NiltFigmaVariableModeValue::Alias{*id}};
        }
        if (object.contains(QLatin1String("r")) && object.contains(QLatin1String("g"))
            && object.contains(QLatin1String("b"))) {
            const QJsonValue r = object.value(QLatin1String("r"));
            const QJsonValue g = object.value(QLatin1String("g"));
            const QJsonValue b = object.value(QLatin1String("b"));
            const QJsonValue a = object.value(QLatin1String("a"));
            // Alpha may be missing or null and then becomes 1; a colour channel may not.
            if (!r.isDouble() || !g.isDouble() || !b.isDouble() || !(a.isUndefined() || a.isNull() || a.isDouble()))
                return std::nullopt;
            const double components[4] = {r.toDouble(), g.toDouble(), b.toDouble(), a.isDouble() ? a.toDouble() : 1.0};
            // Checked before the clamp, which would turn an infinity into 0 or 1 and would not
            // catch NaN.
            if (!std::ranges::all_of(components, [](double c) { return std::isfinite(c); }))
                return std::nullopt;
            const auto unit = [](double c) { return std::clamp(c, 0.0, 1.0); };
            return NiltFigmaVariableModeValue{NiltFigmaVariableColor{unit(components[0]), unit(components[1]),
                                                                     unit(components[2]), unit(components[3])}};
        }
        return std::nullopt;
    }
    if (value.isBool())
        return NiltFigmaVariableModeValue{value.toBool()};
    if (value.isDouble())
        return NiltFigmaVariableModeValue{value.toDouble()};
    if (value.isString())
        return NiltFigmaVariableModeValue{value.toString()};
    return std::nullopt;
}

std::optional<NiltFigmaVariableColor> NiltFigmaVariableStore::resolvedColor(const QString& variableID) const
{
    // A loop, not a recursion, and one visited set for the whole chain: an
    // answer from the network may hold an alias chain of any length.
    std::set<QString> visited;
    QString current = variableID;
    while (true) {
        const auto variable = variables.find(current);
        // An id not in the store ends the chain, and so does one seen before: with A pointing to B
        // and B to A, the third step finds A in visited and gives nothing.
        if (variable == variables.end() || !visited.insert(current).second)
            return std::nullopt;
        // Only this one value is followed. If its alias leads nowhere, the variable's other modes
        // are not tried.
        const NiltFigmaVariableModeValue* first = firstColorOrAlias(variable->second);
        if (!first)
            return std::nullopt;
        if (const auto* color = std::get_if<NiltFigmaVariableColor>(&first->value))
            return *color;
        // firstColorOrAlias returns no third kind, so std::get cannot throw here.
        current = std::get<NiltFigmaVariableModeValue::Alias>(first->value).id;
    }
}

// The result points into variable.valuesByMode and lasts only as long as that entry does.
const NiltFigmaVariableModeValue* NiltFigmaVariableStore::firstColorOrAlias(const Definition& variable) const
{
    const auto isColorOrAlias = [](const NiltFigmaVariableModeValue& value) {
        return std::holds_alternative<NiltFigmaVariableColor>(value.value)
               || std::holds_alternative<NiltFigmaVariableModeValue::Alias>(value.value);
    };
    const auto valueIn = [&](const QString& mode) -> const NiltFigmaVariableModeValue* {
        const auto found = variable.valuesByMode.find(mode);
        return found != variable.valuesByMode.end() && isColorOrAlias(found->second) ? &found->second : nullptr;
    };
    // With a known collection the default mode goes first, then the others in listed order. If the
    // default "1:0" holds a number and "1:1" a colour, the colour is returned. A value under a
    // mode the collection neither lists nor names as default is ignored, hence the nullptr below
    // instead of the loop after it.
    if (const auto collection = collections.find(variable.variableCollectionID); collection != collections.end()) {
        if (const auto* value = valueIn(collection->second.defaultModeID))
            return value;
        for (const QString& mode : collection->second.modeIDs) {
            if (mode == collection->second.defaultModeID)
                continue;
            if (const auto* value = valueIn(mode))
                return value;
        }
        return nullptr;
    }
    // The map's order is the ascending text order.
    for (const auto& [mode, value] : variable.valuesByMode) {
        if (isColorOrAlias(value))
            return &value;
    }
    return nullptr;
}

std::expected<NiltFigmaVariableStore, E> decodeNiltFigmaVariables(const QByteArray& body)
{
    const auto invalid = std::unexpected(E::invalidResponse);
    QJsonParseError error;
    const QJsonDocument document = JsonParsing::parse(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return invalid;
    const QJsonValue meta = document.object().value(QLatin1String("meta"));
    if (!meta.isObject())
        return invalid;
    const QJsonValue variables = meta.toObject().value(QLatin1String("variables"));
    const QJsonValue collections = meta.toObject().value(QLatin1String("variableCollections"));
    if (!variables.isObject() || !collections.isObject())
        return invalid;
    NiltFigmaVariableStore store;
    // Kept in a local because toObject() returns a new object on each call, and begin and end must
    // belong to the same one.
    const QJsonObject variableObject = variables.toObject();
    for (auto it = variableObject.begin(); it != variableObject.end(); ++it) {
        if (!it.value().isObject())
            return invalid;
        const QJsonObject definition = it.value().toObject();
        const std::optional<QString> id = requiredText(definition, "id");
        const std::optional<QString> collection = requiredText(definition, "variableCollectionId");
        const QJsonValue values = definition.value(QLatin1String("valuesByMode"));
        if (!id || !collection || !values.isObject())
            return invalid;
        NiltFigmaVariableStore::Definition decoded{*id, *collection, {}};
        const QJsonObject valueObject = values.toObject();
        for (auto mode = valueObject.begin(); mode != valueObject.end(); ++mode) {
            // Numbers, texts and booleans are kept too, though only colours and aliases can lead
            // to a colour.
            auto value = decodeNiltFigmaVariableModeValue(mode.value());
            if (!value)
                return invalid;
            decoded.valuesByMode.emplace(mode.key(), std::move(*value));
        }
        // Keyed by the object's key, not by its id field; alias ids are looked up against this
        // key.
        store.variables.emplace(it.key(), std::move(decoded));
    }
    const QJsonObject collectionObject = collections.toObject();
    for (auto it = collectionObject.begin(); it != collectionObject.end(); ++it) {
        if (!it.value().isObject())
            return invalid;
        const QJsonObject collection = it.value().toObject();
        const std::optional<QString> defaultMode = requiredText(collection, "defaultModeId");
        const QJsonValue modes = collection.value(QLatin1String("modes"));
        if (!defaultMode || !modes.isArray())
            return invalid;
        NiltFigmaVariableStore::Collection decoded{*defaultMode, {}};
        for (const QJsonValue& mode : modes.toArray()) {
            const std::optional<QString> modeID =
                mode.isObject() ? requiredText(mode.toObject(), "modeId") : std::nullopt;
            if (!modeID)
                return invalid;
            // The array's order is kept, as firstColorOrAlias tries modes in it.
            decoded.modeIDs.push_back(*modeID);
        }
        store.collections.emplace(it.key(), std::move(decoded));
    }
    return store;
}

NiltFigmaVariableAPIClient::NiltFigmaVariableAPIClient()
    : NiltFigmaVariableAPIClient(niltFigmaRestAPIBaseURL(), std::make_shared<NiltFigmaNetworkTransport>())
{}

// transport must not be null: fetchVariables uses it without a check.
NiltFigmaVariableAPIClient::NiltFigmaVariableAPIClient(QUrl baseURL, std::shared_ptr<NiltFigmaHTTPTransport> transport)
    : baseURL_(std::move(baseURL)),
      transport_(std::move(transport))
{}

QNetworkRequest NiltFigmaVariableAPIClient::makeRequest(const QString& fileKey,
                                                        const NiltFigmaPersonalAccessToken& token) const
{
    return makeNiltFigmaFileRequest(baseURL_, fileKey, {QStringLiteral("variables"), QStringLiteral("local")}, token,
                                    timeoutMs);
}

void NiltFigmaVariableAPIClient::fetchVariables(const QString& fileKey, const NiltFigmaPersonalAccessToken& token,
                                                Completion done) const
{
    // The same limit goes to the transport and to the check, so a 200 answer cut one byte past it
    // is refused as too large. The callback captures done but not this, so it does not use the
    // client when the answer arrives.
    transport_->perform(
        makeRequest(fileKey, token), maximumResponseBytes,
        [done = std::move(done)](const std::expected<NiltFigmaHTTPResponse, NiltFigmaHTTPFailure>& result) {
            const auto body = checkedNiltFigmaResponse(result, maximumResponseBytes);
            if (!body) {
                done(std::unexpected(body.error()));
                return;
            }
            done(decodeNiltFigmaVariables(*body));
        });
}

} // namespace nilt
