#pragma once

#include "automation/NiltJSONValue.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace nilt {

// Builders of the pieces of the tools' input schemas. They describe
// arguments; nothing validates a call against them.
namespace NiltAutomationSchema {

NiltJSONValue object(NiltJSONObject properties, const QStringList& required = {});
NiltJSONValue string(const QString& description, const QStringList& enumValues = {});
NiltJSONValue number(const QString& description, std::optional<double> minimum = std::nullopt,
                     std::optional<double> maximum = std::nullopt);
NiltJSONValue integer(const QString& description, std::optional<std::int64_t> minimum = std::nullopt,
                      std::optional<std::int64_t> maximum = std::nullopt);
NiltJSONValue boolean(const QString& description);

} // namespace NiltAutomationSchema

} // namespace nilt
