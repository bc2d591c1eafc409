/*
 * Builds the title's lookup key from the kind's name: tabBar gives "nilt.component.tabBar.title".
 */
#include "document/components/NiltComponentKindTitle.h"

#include "platform/EnumNames.h"
#include "platform/L10n.h"

namespace nilt {

QString localizedTitle(NiltComponentKind kind)
{
    return L10n::string(QStringLiteral("nilt.component.") + toString(kind) + QStringLiteral(".title"));
}

} // namespace nilt
