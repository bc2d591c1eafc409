#pragma once

#include <QString>

namespace nilt::AppVersion {

// The version text written into every project file and reported by the
// automation server. The About window shows the bundle version instead.
QString current();

// The version the build records (the project's version in CMakeLists.txt):
// the application's version, shown by About and `nilt --version`.
QString bundleVersion();

} // namespace nilt::AppVersion
