#pragma once

#include "document/components/NiltComponentKind.h"
#include "document/components/NiltComponentTheme.h"
#include "document/components/NiltComponentThemeTokenSnapshot.h"
#include "platform/JsonFields.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUuid>

#include <expected>
#include <optional>

namespace nilt {

// Marks a layer group as a component of the library. `masterID` is the
// group's own id on a master, the master's id on a linked instance, and
// nothing on a plain component.
struct NiltComponentInstance {
    NiltComponentKind kind = NiltComponentKind::button;
    NiltComponentTheme theme = NiltComponentTheme::native;
    std::optional<QUuid> masterID;
    std::optional<NiltComponentThemeTokenSnapshot> tokenSnapshot;

    friend bool operator==(const NiltComponentInstance&, const NiltComponentInstance&) = default;
};

// "masterID" and "tokenSnapshot" are written only when present.
QJsonObject toJson(const NiltComponentInstance& instance);

// "kind" and "theme" are required; the two others are nothing when absent.
template <>
std::expected<NiltComponentInstance, QString> fromJson<NiltComponentInstance>(const QJsonValue& value);

} // namespace nilt
