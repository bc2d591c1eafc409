#include "commands/NiltMenuBuilder.h"

#include "commands/NiltCommandContext.h"

namespace nilt {

NiltMenu buildLayerMenu(NiltCommandContext* context)
{
    if (!liveContext(context))
        return fallbackMenu("imageEditor.menu.layer", "imageEditor.action.layerNew");
    // The window's own items are still listed by the window itself until
    // they move here.
    return NiltMenu{QStringLiteral("imageEditor.menu.layer"), {}};
}

} // namespace nilt
