/*
 * Sets names and version as static Qt properties; settings or standard paths worked out before
 * configure runs would not be based on them.
 */
#include "app/NiltApplicationIdentity.h"

#include "platform/AppVersion.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace nilt::NiltApplicationIdentity {

void configure()
{
    QCoreApplication::setApplicationName(QStringLiteral("Nilt"));
    QCoreApplication::setOrganizationName(QStringLiteral("Nilt"));
    QCoreApplication::setApplicationVersion(AppVersion::bundleVersion());
    QGuiApplication::setDesktopFileName(QStringLiteral("nilt"));
}

} // namespace nilt::NiltApplicationIdentity
