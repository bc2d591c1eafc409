#include "commands/NiltMenuBuilder.h"

#include "commands/NiltCommandContext.h"

namespace nilt {

NiltCommandContext* liveContext(NiltCommandContext* context)
{
    // The null test comes first, so viewModel() is never called through a null pointer.
    return context && context->viewModel() ? context : nullptr;
}

NiltMenu fallbackMenu(const char* titleKey, const char* emptyActionTitleKey)
{
    return NiltMenu{QString::fromLatin1(titleKey), {menu_items::disabled(emptyActionTitleKey)}};
}

NiltMenu buildTopLevelMenu(NiltTopLevelMenu menu, NiltCommandContext* context)
{
    switch (menu) {
    case NiltTopLevelMenu::file:
        return buildFileMenu(context);
    case NiltTopLevelMenu::edit:
        return buildEditMenu(context);
    case NiltTopLevelMenu::image:
        return buildImageMenu(context);
    case NiltTopLevelMenu::layer:
        return buildLayerMenu(context);
    case NiltTopLevelMenu::select:
        return buildSelectMenu(context);
    case NiltTopLevelMenu::filter:
        return buildFilterMenu(context);
    case NiltTopLevelMenu::view:
        return buildViewMenu(context);
    case NiltTopLevelMenu::window:
        return buildWindowMenu(context);
    }
    // Reached only by a value outside the enumerators; the menu then has no title and no items.
    return {};
}

} // namespace nilt
