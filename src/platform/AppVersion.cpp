#include "platform/AppVersion.h"

namespace nilt::AppVersion {

QString current()
{
    return QStringLiteral("2.12.0-rc1801");
}

} // namespace nilt::AppVersion
