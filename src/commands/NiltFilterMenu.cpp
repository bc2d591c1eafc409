/*
 * Builds the Filter menu: the repeat row, one submenu for each filter family, then the pixel
 * corrections, the adjustment rows and the filter layer rows. With no live context it returns a
 * fallback menu at once; otherwise the rows capture the view model's raw pointer, which must
 * outlive them. A last pass over the finished list gives the top-level command rows ids of this
 * menu's own.
 */
#include "adjustments/ImageEditorAdjustmentLayerOperations.h"
#include "adjustments/ImageEditorDestructiveAdjustments.h"
#include "adjustments/ImageEditorPixelCorrections.h"
#include "commands/NiltCommandContext.h"
#include "commands/NiltMenuBuilder.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorPixelEditTargets.h"
#include "filters/ImageEditorDestructiveFilters.h"
#include "filters/ImageEditorFilterLayers.h"
#include "filters/ImageEditorFilterSelection.h"
#include "filters/ImageEditorSmartFilterEditing.h"
#include "layers/ImageEditorLayerAvailability.h"
#include "platform/EnumNames.h"

#include <QKeySequence>

#include <utility>

namespace nilt {

NiltMenu buildFilterMenu(NiltCommandContext* context)
{
    using namespace menu_items;
    NiltCommandContext* live = liveContext(context);
    // Returning here means that no closure below is ever created with a null context, so this menu
    // needs no disabling pass at the end as the File and Image menus do.
    if (!live)
        return fallbackMenu("imageEditor.menu.filter", "imageEditor.action.lastFilter");
    ImageEditorViewModel* model = live->viewModel();

    std::vector<NiltMenuItem> items{
        action(
            "imageEditor.action.lastFilter", [model] { repeatLastFilter(*model); },
            [model] { return canRepeatLastFilter(*model); }, {QKeySequence(Qt::CTRL | Qt::Key_F)}),
        divider(),
    };
    // The submenus follow filterMenuFamilies in both grouping and order, so a filter added to a
    // family there gets its row without a change here.
    for (const ImageEditorFilterFamily& family : filterMenuFamilies()) {
        std::vector<NiltMenuItem> filters;
        for (const ImageEditorFilter filter : family.filters) {
            // The filter is captured by value, giving each row its own choice. The key is left
            // empty because the next line sets it.
            NiltMenuItem item = action("", [model, filter] { selectFilter(*model, filter); });
            // One key serves as both identity and title; the assignment runs right to left, so the
            // id is set first.
            item.titleKey = item.id = titleKey(filter);
            filters.push_back(std::move(item));
        }
        items.push_back(submenu(family.titleKey, std::move(filters)));
    }
    items.push_back(divider());
    // The corrections rewrite pixels: they need a pixel layer to change and
    // no mask being edited.
    const auto pixelTargets = [model] { return hasPixelEditableSelectedLayers(*model); };
    // The four correction rows share one availability test, asked afresh each time. They carry no
    // shortcuts and call the corrections directly, whereas the Image menu sends its auto rows
    // through performPixelCorrectionCommand.
    items.push_back(action(
        "imageEditor.action.autoLevels", [model] { autoLevels(*model); }, pixelTargets));
    items.push_back(action(
        "imageEditor.action.autoContrast", [model] { autoContrast(*model); }, pixelTargets));
    items.push_back(action(
        "imageEditor.action.autoColor", [model] { autoColor(*model); }, pixelTargets));
    items.push_back(action(
        "imageEditor.action.equalize", [model] { equalize(*model); }, pixelTargets));
    items.push_back(divider());
    // The adjustment rows apply what the adjustment controls hold.
    items.push_back(action("imageEditor.action.applyAdjustment", [model] { applySelectedAdjustment(*model); }));
    items.push_back(action("imageEditor.action.layerAdjustmentNew", [model] { newAdjustmentLayer(*model); }));
    // Updating needs an existing adjustment layer to be active, while the row above creates one
    // and states no condition.
    items.push_back(action(
        "imageEditor.action.layerAdjustmentUpdate", [model] { updateAdjustmentLayer(*model); },
        [model] { return isActiveLayerAdjustment(*model); }));
    items.push_back(divider());
    // The filter layer and smart filter rows take what the filter panel holds.
    items.push_back(action("imageEditor.action.layerFilterNew", [model] { newFilterLayer(*model); }));
    items.push_back(action(
        "imageEditor.action.layerFilterUpdate", [model] { updateFilterLayer(*model); },
        [model] { return canUpdateFilterLayer(*model); }));
    items.push_back(action(
        "imageEditor.action.layerSmartFilterAdd", [model] { addSmartFilter(*model); },
        [model] { return hasFilterableSelectedLayers(*model); }));
    items.push_back(action(
        "imageEditor.action.layerSmartFilterUpdate", [model] { updateLoadedSmartFilter(*model); },
        [model] { return smartFilterEditHasChanges(*model); }));
    // The Layer menu lists some of these commands too; a window holds one
    // action per identity, so these carry the menu's own.
    for (NiltMenuItem& item : items) {
        // Dividers and submenus are skipped, and the filters inside submenus keep their ids
        // because only the top level is walked. The last dotted part is kept:
        // imageEditor.action.autoLevels becomes imageEditor.menu.filter.autoLevels. The loop must
        // stay after the last push_back, or later rows would keep the shared id.
        if (item.kind == NiltMenuItemKind::action && item.id.startsWith(QLatin1String("imageEditor.action.")))
            item.id = QStringLiteral("imageEditor.menu.filter.") + item.id.section(QLatin1Char('.'), -1);
    }
    return NiltMenu{QStringLiteral("imageEditor.menu.filter"), std::move(items)};
}

} // namespace nilt
