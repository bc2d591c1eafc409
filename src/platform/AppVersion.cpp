/*
 * Gives two independent version texts: one fixed here, one compiled in from the build's
 * definition.
 */
#include "platform/AppVersion.h"

#ifndef NILT_BUNDLE_VERSION
#error "the build passes the project version as NILT_BUNDLE_VERSION"
#endif

namespace nilt::AppVersion {

QString current() { return QStringLiteral("2.12.0-rc1801"); }

QString bundleVersion() { return QStringLiteral(NILT_BUNDLE_VERSION); }

} // namespace nilt::AppVersion
