/*
 * Converts the request, response, endpoint and tool definition records to JSON and, except for the
 * tool definition, back again. Decoding parses the text into an object, then picks members through
 * shared helpers that return either a value or a readable message, and the first failure ends the
 * decode. Encoding builds an object and leaves the text to encodeJSONText, so it yields nothing
 * when a number is not finite.
 */
#include "automation/NiltAutomationWireRecords.h"

#include <cmath>

namespace nilt {

namespace {

// Returns a copy of the object, because the pointer from objectValue() refers to data owned by the
// local value. A top-level array parses without error but is turned away here.
std::expected<NiltJSONObject, QString> decodeObject(const QByteArray& text)
{
    auto value = decodeJSONText(text);
    if (!value)
        return std::unexpected(value.error());
    const NiltJSONObject* object = value->objectValue();
    if (!object)
        return std::unexpected(QStringLiteral("The data is not a JSON object."));
    return *object;
}

// Absent and null both read as absent.
const NiltJSONValue* presentMember(const NiltJSONObject& object, const QString& key)
{
    // The returned pointer refers into the caller's object and is valid only while that object
    // lives.
    const auto it = object.find(key);
    if (it == object.end() || it->second.isNull())
        return nullptr;
    return &it->second;
}

QString missingKey(const QString& key) { return QStringLiteral("No value associated with key \"%1\".").arg(key); }

QString mismatchedKey(const QString& key, const char* expected)
{
    // Both texts go into one arg() call, so a percent sequence inside the key is not taken for a
    // placeholder.
    return QStringLiteral("Expected to decode %1 for key \"%2\" but found another type.")
        .arg(QLatin1String(expected), key);
}

// An empty string counts as present and is accepted; only a missing or null member or another type
// fails.
std::expected<QString, QString> requiredString(const NiltJSONObject& object, const QString& key)
{
    const NiltJSONValue* value = presentMember(object, key);
    if (!value)
        return std::unexpected(missingKey(key));
    if (auto text = value->stringValue())
        return *text;
    return std::unexpected(mismatchedKey(key, "String"));
}

// Accepts a number only if it is finite, has no fraction and lies within both bounds, which are
// inclusive. With bounds 0 and 65535, 65535 passes while 65536 and 80.5 fail. The result stays a
// double, and the caller narrows it to a type that covers the same bounds.
std::expected<double, QString> requiredWholeNumber(const NiltJSONObject& object, const QString& key, double minimum,
                                                   double maximum)
{
    const NiltJSONValue* value = presentMember(object, key);
    if (!value)
        return std::unexpected(missingKey(key));
    const auto number = value->numberValue();
    if (!number)
        return std::unexpected(mismatchedKey(key, "Int"));
    if (!std::isfinite(*number) || std::trunc(*number) != *number || *number < minimum || *number > maximum)
        return std::unexpected(QStringLiteral("Number %1 does not fit for key \"%2\".").arg(*number).arg(key));
    return *number;
}

} // namespace

// Members are checked in a fixed order, so when both required ones are missing the message names
// the token. The operation is taken as any string; its meaning is not checked here.
std::expected<NiltAutomationWireRequest, QString> NiltAutomationWireRequest::decode(const QByteArray& line)
{
    auto object = decodeObject(line);
    if (!object)
        return std::unexpected(object.error());
    NiltAutomationWireRequest request;
    auto token = requiredString(*object, QStringLiteral("token"));
    if (!token)
        return std::unexpected(token.error());
    request.token = *token;
    auto operation = requiredString(*object, QStringLiteral("operation"));
    if (!operation)
        return std::unexpected(operation.error());
    request.operation = *operation;
    if (const NiltJSONValue* name = presentMember(*object, QStringLiteral("name"))) {
        // The type test comes first because the optional is dereferenced right after it. A wrong
        // type fails the whole request, whereas null was already treated as absent.
        if (!name->stringValue())
            return std::unexpected(mismatchedKey(QStringLiteral("name"), "String"));
        request.name = *name->stringValue();
    }
    if (const NiltJSONValue* arguments = presentMember(*object, QStringLiteral("arguments"))) {
        if (!arguments->objectValue())
            return std::unexpected(mismatchedKey(QStringLiteral("arguments"), "Dictionary"));
        // An empty object still sets the optional, so {} stays distinct from leaving the arguments
        // out.
        request.arguments = *arguments->objectValue();
    }
    return request;
}

std::optional<QByteArray> NiltAutomationWireRequest::encode() const
{
    NiltJSONObject object{{QStringLiteral("token"), token}, {QStringLiteral("operation"), operation}};
    // Absent members are left out rather than written as null. The map sorts its keys, so the
    // order of insertion has no effect on the text.
    if (name)
        object.emplace(QStringLiteral("name"), *name);
    if (arguments)
        object.emplace(QStringLiteral("arguments"), *arguments);
    return encodeJSONText(object);
}

NiltAutomationWireResponse NiltAutomationWireResponse::success(NiltJSONValue result)
{
    return {.ok = true, .result = std::move(result), .error = std::nullopt};
}

NiltAutomationWireResponse NiltAutomationWireResponse::failure(QString error)
{
    return {.ok = false, .result = std::nullopt, .error = std::move(error)};
}

// The three members are read independently: ok is required, and the presence of a result or an
// error is not checked against it.
std::expected<NiltAutomationWireResponse, QString> NiltAutomationWireResponse::decode(const QByteArray& line)
{
    auto object = decodeObject(line);
    if (!object)
        return std::unexpected(object.error());
    NiltAutomationWireResponse response;
    const NiltJSONValue* ok = presentMember(*object, QStringLiteral("ok"));
    if (!ok)
        return std::unexpected(missingKey(QStringLiteral("ok")));
    // This tests whether the optional holds a value, not the flag itself, so an ok of false
    // passes.
    if (!ok->boolValue())
        return std::unexpected(mismatchedKey(QStringLiteral("ok"), "Bool"));
    response.ok = *ok->boolValue();
    // Any JSON type is accepted as a result. A null result reads as absent, although jsonValue()
    // writes one that was set to null.
    if (const NiltJSONValue* result = presentMember(*object, QStringLiteral("result")))
        response.result = *result;
    if (const NiltJSONValue* error = presentMember(*object, QStringLiteral("error"))) {
        if (!error->stringValue())
            return std::unexpected(mismatchedKey(QStringLiteral("error"), "String"));
        response.error = *error->stringValue();
    }
    return response;
}

NiltJSONValue NiltAutomationWireResponse::jsonValue() const
{
    NiltJSONObject object{{QStringLiteral("ok"), ok}};
    if (result)
        object.emplace(QStringLiteral("result"), *result);
    if (error)
        object.emplace(QStringLiteral("error"), *error);
    return object;
}

std::optional<QByteArray> NiltAutomationWireResponse::encode() const { return encodeJSONText(jsonValue()); }

// The three keys are written in every case; a schema that is still null appears as null.
NiltJSONValue NiltAutomationToolDefinition::jsonValue() const
{
    return NiltJSONObject{{QStringLiteral("name"), name},
                          {QStringLiteral("description"), description},
                          {QStringLiteral("inputSchema"), inputSchema}};
}

// All five members are required, and the record is filled only after the last one has passed.
std::expected<NiltAutomationEndpoint, QString> NiltAutomationEndpoint::decode(const QByteArray& text)
{
    auto object = decodeObject(text);
    if (!object)
        return std::unexpected(object.error());
    NiltAutomationEndpoint endpoint;
    auto host = requiredString(*object, QStringLiteral("host"));
    if (!host)
        return std::unexpected(host.error());
    auto port = requiredWholeNumber(*object, QStringLiteral("port"), 0, 65535);
    if (!port)
        return std::unexpected(port.error());
    auto token = requiredString(*object, QStringLiteral("token"));
    if (!token)
        return std::unexpected(token.error());
    // These are the limits of std::int32_t, which keeps the narrowing cast below within range.
    auto pid = requiredWholeNumber(*object, QStringLiteral("pid"), -2147483648.0, 2147483647.0);
    if (!pid)
        return std::unexpected(pid.error());
    auto version = requiredString(*object, QStringLiteral("version"));
    if (!version)
        return std::unexpected(version.error());
    endpoint.host = *host;
    // The range check on the port makes this cast exact, since 0 to 65535 is the whole range of
    // the type.
    endpoint.port = static_cast<std::uint16_t>(*port);
    endpoint.token = *token;
    endpoint.pid = static_cast<std::int32_t>(*pid);
    endpoint.version = *version;
    return endpoint;
}

std::optional<QByteArray> NiltAutomationEndpoint::encode() const
{
    // A double represents every value of both integer types exactly, so port and pid survive
    // encoding and decoding unchanged.
    return encodeJSONText(NiltJSONObject{{QStringLiteral("host"), host},
                                         {QStringLiteral("port"), double(port)},
                                         {QStringLiteral("token"), token},
                                         {QStringLiteral("pid"), double(pid)},
                                         {QStringLiteral("version"), version}});
}

} // namespace nilt
