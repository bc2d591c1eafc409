#pragma once

#include "document/components/NiltComponentKind.h"

#include <QString>

namespace nilt {

// The kind's name as the user reads it ("nilt.component.<kind>.title").
[[nodiscard]] QString localizedTitle(NiltComponentKind kind);

} // namespace nilt
