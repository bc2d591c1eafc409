#pragma once

#include "automation/NiltJSONValue.h"

#include <QString>

#include <cstdint>
#include <expected>
#include <optional>

namespace nilt {

// One request line of the automation connection.
struct NiltAutomationWireRequest {
    QString token;
    QString operation;
    std::optional<QString> name;
    std::optional<NiltJSONObject> arguments;

    // Required members must be there with their type; an optional member
    // that is missing or null is absent; other keys are ignored. The error
    // is the reader's description.
    static std::expected<NiltAutomationWireRequest, QString> decode(const QByteArray& line);
    [[nodiscard]] std::optional<QByteArray> encode() const;

    friend bool operator==(const NiltAutomationWireRequest&, const NiltAutomationWireRequest&) = default;
};

// One response line. Only the two constructors make one.
struct NiltAutomationWireResponse {
    bool ok = false;
    std::optional<NiltJSONValue> result;
    std::optional<QString> error;

    static NiltAutomationWireResponse success(NiltJSONValue result);
    static NiltAutomationWireResponse failure(QString error);

    static std::expected<NiltAutomationWireResponse, QString> decode(const QByteArray& line);
    // Nothing when the result holds a non-finite number: such a response is
    // never sent.
    [[nodiscard]] std::optional<QByteArray> encode() const;
    [[nodiscard]] NiltJSONValue jsonValue() const;

    friend bool operator==(const NiltAutomationWireResponse&, const NiltAutomationWireResponse&) = default;
};

// One entry of the tool catalogue.
struct NiltAutomationToolDefinition {
    QString name;
    QString description;
    NiltJSONValue inputSchema;

    [[nodiscard]] NiltJSONValue jsonValue() const;

    friend bool operator==(const NiltAutomationToolDefinition&, const NiltAutomationToolDefinition&) = default;
};

// What a running server publishes in its endpoint file.
struct NiltAutomationEndpoint {
    QString host;
    std::uint16_t port = 0;
    QString token;
    std::int32_t pid = 0;
    QString version;

    static std::expected<NiltAutomationEndpoint, QString> decode(const QByteArray& text);
    [[nodiscard]] std::optional<QByteArray> encode() const;

    friend bool operator==(const NiltAutomationEndpoint&, const NiltAutomationEndpoint&) = default;
};

} // namespace nilt
