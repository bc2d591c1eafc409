#include "commands/NiltMenuBuilder.h"

#include "commands/NiltCommandContext.h"

namespace nilt {

NiltMenu buildWindowMenu(NiltCommandContext* context)
{
    if (!liveContext(context))
        return fallbackMenu("imageEditor.menu.window", "imageEditor.action.workspaceResetDefault");
    // The window's own items are still listed by the window itself until
    // they move here.
    return NiltMenu{QStringLiteral("imageEditor.menu.window"), {}};
}

} // namespace nilt
