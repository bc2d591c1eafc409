#include "commands/NiltMenuBuilder.h"

#include "commands/NiltCommandContext.h"

namespace nilt {

NiltMenu buildViewMenu(NiltCommandContext* context)
{
    if (!liveContext(context))
        return fallbackMenu("imageEditor.menu.view", "imageEditor.action.extrasVisible");
    // The window's own items are still listed by the window itself until
    // they move here.
    return NiltMenu{QStringLiteral("imageEditor.menu.view"), {}};
}

} // namespace nilt
