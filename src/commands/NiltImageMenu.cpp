#include "adjustments/ImageEditorAdjustmentSelection.h"
#include "commands/NiltCommandContext.h"
#include "commands/NiltGatedCommands.h"
#include "commands/NiltMenuBuilder.h"
#include "editor/ImageEditorViewModel.h"
#include "import/ImageEditorCanvasCropCommands.h"

#include <QKeySequence>
#include <QRectF>

#include <utility>

namespace nilt {
namespace {

using namespace menu_items;
using Keys = std::vector<QKeySequence>;
using Adjustment = ImageEditorAdjustment;

Keys keys(QKeyCombination combination)
{
    return {QKeySequence(combination)};
}

NiltMenuItem notYetAvailable(const char* titleKey, Keys shortcuts)
{
    NiltMenuItem item = disabled(titleKey);
    item.shortcuts = std::move(shortcuts);
    return item;
}

NiltMenuItem adjustmentItem(ImageEditorViewModel* model, Adjustment adjustment, Keys shortcuts = {})
{
    const QString key = adjustmentTitleKey(adjustment);
    NiltMenuItem item = action("", [model, adjustment] { selectAdjustment(*model, adjustment); }, {},
                               std::move(shortcuts));
    item.id = key;
    item.titleKey = key;
    return item;
}

std::vector<NiltMenuItem> adjustmentItems(ImageEditorViewModel* model)
{
    std::vector<NiltMenuItem> items;
    for (Adjustment adjustment : {Adjustment::brightnessContrast, Adjustment::channelMixer, Adjustment::selectiveColor,
                                  Adjustment::gradientMap, Adjustment::posterize, Adjustment::threshold})
        items.push_back(adjustmentItem(model, adjustment));
    items.push_back(divider());
    for (Adjustment adjustment : {Adjustment::exposure, Adjustment::vibrance, Adjustment::shadowsHighlights,
                                  Adjustment::blackWhite, Adjustment::photoFilter, Adjustment::colorLookup})
        items.push_back(adjustmentItem(model, adjustment));
    return items;
}

std::vector<NiltMenuItem> imageItems(NiltCommandContext* context)
{
    ImageEditorViewModel* model = context ? context->viewModel() : nullptr;
    std::vector<NiltMenuItem> items{
        // Image Size waits for the resampling of every layer kind.
        notYetAvailable("imageEditor.action.imageResize", keys(Qt::CTRL | Qt::ALT | Qt::Key_I)),
        action("imageEditor.action.canvasResize",
               [model] { performImageGeometryCommand(*model, ImageEditorImageGeometryCommandAction::resizeCanvas); }, {},
               keys(Qt::CTRL | Qt::ALT | Qt::Key_C)),
        divider(),
        adjustmentItem(model, Adjustment::levels, keys(Qt::CTRL | Qt::Key_L)),
        adjustmentItem(model, Adjustment::curves, keys(Qt::CTRL | Qt::Key_M)),
        adjustmentItem(model, Adjustment::colorBalance, keys(Qt::CTRL | Qt::Key_B)),
        adjustmentItem(model, Adjustment::hueSaturation, keys(Qt::CTRL | Qt::Key_U)),
        disabled("imageEditor.action.desaturate"),
        disabled("imageEditor.adjustment.invert"),
        submenu("imageEditor.menu.image.adjustments", adjustmentItems(model)),
        divider(),
        disabled("imageEditor.action.autoLevels"),
        disabled("imageEditor.action.autoContrast"),
        disabled("imageEditor.action.autoColor"),
        disabled("imageEditor.action.equalize"),
        divider(),
        action("imageEditor.action.cropCenter", [model] { cropToCenter(*model); }),
        action("imageEditor.action.cropSelection", [model] { cropToSelection(*model); },
               [model] { return canCropToSelection(*model); }),
        disabled("imageEditor.action.trimTransparentPixels"),
        disabled("imageEditor.action.revealAll"),
        disabled("imageEditor.action.rotateClockwise"),
        disabled("imageEditor.action.rotateCounterclockwise"),
        disabled("imageEditor.action.rotate180"),
        disabled("imageEditor.action.flipH"),
        disabled("imageEditor.action.flipV"),
    };
    if (!context)
        disableAll(items);
    return items;
}

} // namespace

NiltMenu buildImageMenu(NiltCommandContext* context)
{
    return NiltMenu{QStringLiteral("imageEditor.menu.image"), imageItems(liveContext(context))};
}

} // namespace nilt
