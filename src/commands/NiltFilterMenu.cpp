#include "commands/NiltMenuBuilder.h"

#include "commands/NiltCommandContext.h"

namespace nilt {

NiltMenu buildFilterMenu(NiltCommandContext* context)
{
    if (!liveContext(context))
        return fallbackMenu("imageEditor.menu.filter", "imageEditor.action.lastFilter");
    // The window's own items are still listed by the window itself until
    // they move here.
    return NiltMenu{QStringLiteral("imageEditor.menu.filter"), {}};
}

} // namespace nilt
