#include "commands/NiltMenuBuilder.h"

#include "commands/NiltCommandContext.h"

namespace nilt {

NiltMenu buildSelectMenu(NiltCommandContext* context)
{
    if (!liveContext(context))
        return fallbackMenu("imageEditor.menu.select", "imageEditor.action.selectAll");
    // The window's own items are still listed by the window itself until
    // they move here.
    return NiltMenu{QStringLiteral("imageEditor.menu.select"), {}};
}

} // namespace nilt
