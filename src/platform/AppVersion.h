#pragma once

#include <QString>

namespace nilt::AppVersion {

// The version text written into every project file and reported by the
// automation server. The About window shows the bundle version instead.
QString current();

} // namespace nilt::AppVersion
