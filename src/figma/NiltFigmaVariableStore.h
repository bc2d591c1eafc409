#pragma once

#include "figma/NiltFigmaRestTransport.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <variant>

namespace nilt {

// A colour value of a Figma variable: four components within 0...1.
struct NiltFigmaVariableColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;
    friend bool operator==(const NiltFigmaVariableColor&, const NiltFigmaVariableColor&) = default;
};

// The value of a variable in one mode.
struct NiltFigmaVariableModeValue {
    struct Alias {
        QString id;
        friend bool operator==(const Alias&, const Alias&) = default;
    };
    std::variant<NiltFigmaVariableColor, Alias, bool, double, QString> value;
    friend bool operator==(const NiltFigmaVariableModeValue&, const NiltFigmaVariableModeValue&) = default;
};

// An alias ("type" "VARIABLE_ALIAS" with an "id"), else a colour ("r", "g",
// "b", optional "a"; clamped, refused when not finite), else a Boolean,
// number or text; anything else fails.
[[nodiscard]] std::optional<NiltFigmaVariableModeValue> decodeNiltFigmaVariableModeValue(const QJsonValue& value);

// A Figma file's local variables and their collections.
struct NiltFigmaVariableStore {
    struct Definition {
        QString id;
        QString variableCollectionID;
        std::map<QString, NiltFigmaVariableModeValue> valuesByMode;
        friend bool operator==(const Definition&, const Definition&) = default;
    };
    struct Collection {
        QString defaultModeID;
        QStringList modeIDs;
        friend bool operator==(const Collection&, const Collection&) = default;
    };

    std::map<QString, Definition> variables;
    std::map<QString, Collection> collections;

    // The first colour or alias in mode order (the default mode first); an
    // alias is followed, a cycle or a missing variable gives nothing.
    [[nodiscard]] std::optional<NiltFigmaVariableColor> resolvedColor(const QString& variableID) const;

    friend bool operator==(const NiltFigmaVariableStore&, const NiltFigmaVariableStore&) = default;

private:
    // The value resolvedColor takes from `variable`: the first colour or
    // alias in mode order; nothing when it has neither.
    [[nodiscard]] const NiltFigmaVariableModeValue* firstColorOrAlias(const Definition& variable) const;
};

// The body of a local variables answer; any value that does not decode, or
// a missing required key, fails it all.
[[nodiscard]] std::expected<NiltFigmaVariableStore, NiltFigmaAuthorizedMetadataError>
decodeNiltFigmaVariables(const QByteArray& body);

// Fetches a file's local variables; the node plan client is given one.
class NiltFigmaVariableFetching {
public:
    using Completion = std::function<void(std::expected<NiltFigmaVariableStore, NiltFigmaAuthorizedMetadataError>)>;
    virtual ~NiltFigmaVariableFetching() = default;
    virtual void fetchVariables(const QString& fileKey, const NiltFigmaPersonalAccessToken& token,
                                Completion done) const = 0;
};

// Reads GET /v1/files/<key>/variables/local. Never retries, never caches.
class NiltFigmaVariableAPIClient : public NiltFigmaVariableFetching {
public:
    static constexpr qint64 maximumResponseBytes = 10'000'000;
    static constexpr int timeoutMs = 30'000;
    using Completion = std::function<void(std::expected<NiltFigmaVariableStore, NiltFigmaAuthorizedMetadataError>)>;

    NiltFigmaVariableAPIClient();
    NiltFigmaVariableAPIClient(QUrl baseURL, std::shared_ptr<NiltFigmaHTTPTransport> transport);

    [[nodiscard]] QNetworkRequest makeRequest(const QString& fileKey, const NiltFigmaPersonalAccessToken& token) const;
    void fetchVariables(const QString& fileKey, const NiltFigmaPersonalAccessToken& token,
                        Completion done) const override;

private:
    QUrl baseURL_;
    std::shared_ptr<NiltFigmaHTTPTransport> transport_;
};

} // namespace nilt
