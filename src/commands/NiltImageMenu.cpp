/*
 * Builds the Image menu: the resize rows, the adjustments and one-step corrections, then the crop,
 * trim, rotate and flip rows. Small helpers make the repeated kinds of row, and imageItems sets
 * their order. Adjustment rows only select an adjustment, whereas correction rows change the image
 * through performPixelCorrectionCommand. Closures hold the view model's raw pointer, so it must
 * outlive the enabled rows; without a live context the same list is built and then disabled.
 */
#include "adjustments/ImageEditorAdjustmentSelection.h"
#include "adjustments/ImageEditorPixelCorrections.h"
#include "commands/NiltCommandContext.h"
#include "commands/NiltGatedCommands.h"
#include "commands/NiltMenuBuilder.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorPixelEditTargets.h"
#include "canvas/crop/ImageEditorCanvasCropCommands.h"
#include "canvas/rotation/ImageEditorCanvasRotation.h"

#include <QKeySequence>
#include <QRectF>

#include <utility>

namespace nilt {
namespace {

using namespace menu_items;
using Keys = std::vector<QKeySequence>;
using Adjustment = ImageEditorAdjustment;
using Correction = ImageEditorPixelCorrectionCommandAction;

// Turns one chord into the list form that rows expect.
Keys imageMenuKeys(QKeyCombination combination) { return {QKeySequence(combination)}; }

// Makes a row that selects an adjustment, with no availability condition. The shortcuts default to
// none, which is what the rows of the adjustments submenu use.
NiltMenuItem adjustmentItem(ImageEditorViewModel* model, Adjustment adjustment, Keys shortcuts = {})
{
    // The key is looked up from the adjustment and used as both id and title, replacing the empty
    // key given to action.
    const QString key = adjustmentTitleKey(adjustment);
    NiltMenuItem item = action(
        "", [model, adjustment] { selectAdjustment(*model, adjustment); }, {}, std::move(shortcuts));
    item.id = key;
    item.titleKey = key;
    return item;
}

// Holds only the adjustments that do not stand directly in the menu; imageItems places levels,
// curves, colour balance and hue/saturation itself. An adjustment named in both places would give
// two rows with one id.
std::vector<NiltMenuItem> adjustmentItems(ImageEditorViewModel* model)
{
    std::vector<NiltMenuItem> items;
    // The order inside the braces is the order of the rows, and the divider between the two loops
    // separates the groups.
    for (Adjustment adjustment : {Adjustment::brightnessContrast, Adjustment::channelMixer, Adjustment::selectiveColor,
                                  Adjustment::gradientMap, Adjustment::posterize, Adjustment::threshold})
        items.push_back(adjustmentItem(model, adjustment));
    items.push_back(divider());
    for (Adjustment adjustment : {Adjustment::exposure, Adjustment::vibrance, Adjustment::shadowsHighlights,
                                  Adjustment::blackWhite, Adjustment::photoFilter, Adjustment::colorLookup})
        items.push_back(adjustmentItem(model, adjustment));
    return items;
}

// A one-step correction through its gate, so a key seen by both the menu
// and the window's key monitor corrects once.
NiltMenuItem correctionItem(ImageEditorViewModel* model, const char* titleKey, Correction correction,
                            Keys shortcuts = {})
{
    // The availability test belongs to the menu row alone. The gated command does not repeat it,
    // so another caller gets no such check.
    return action(
        titleKey, [model, correction] { performPixelCorrectionCommand(*model, correction); },
        [model] { return hasPixelEditableSelectedLayers(*model); }, std::move(shortcuts));
}

// Titled as the invert adjustment, but it inverts destructively: the
// previewed alpha channel, the quick mask selection, the masks being edited
// or the layers' pixels.
NiltMenuItem invertItem(ImageEditorViewModel* model)
{
    // Built as an ordinary correction to get the gated command and the shortcut, then given its
    // own identity and availability below.
    NiltMenuItem item = correctionItem(model, "", Correction::invert, imageMenuKeys(Qt::CTRL | Qt::Key_I));
    item.id = item.titleKey = adjustmentTitleKey(Adjustment::invert);
    // This replaces the pixel layer test that correctionItem installed. That test would disable
    // the row in cases where invert still has a target, such as a mask being edited.
    item.isAvailable = [model] { return canInvert(*model); };
    return item;
}

std::vector<NiltMenuItem> imageItems(NiltCommandContext* context)
{
    // With no context the model is null and the closures below still capture it, which is
    // acceptable only because their rows are disabled before the list is returned.
    ImageEditorViewModel* model = context ? context->viewModel() : nullptr;
    // Both resize rows go through performImageGeometryCommand because their shortcuts may also
    // reach the key monitor. Equalize has no shortcut and calls its operation directly. Rows
    // without an availability closure, such as rotate and flip, state no condition of their own.
    std::vector<NiltMenuItem> items{
        action(
            "imageEditor.action.imageResize",
            [model] { performImageGeometryCommand(*model, ImageEditorImageGeometryCommandAction::resizeImage); }, {},
            imageMenuKeys(Qt::CTRL | Qt::ALT | Qt::Key_I)),
        action(
            "imageEditor.action.canvasResize",
            [model] { performImageGeometryCommand(*model, ImageEditorImageGeometryCommandAction::resizeCanvas); }, {},
            imageMenuKeys(Qt::CTRL | Qt::ALT | Qt::Key_C)),
        divider(),
        adjustmentItem(model, Adjustment::levels, imageMenuKeys(Qt::CTRL | Qt::Key_L)),
        adjustmentItem(model, Adjustment::curves, imageMenuKeys(Qt::CTRL | Qt::Key_M)),
        adjustmentItem(model, Adjustment::colorBalance, imageMenuKeys(Qt::CTRL | Qt::Key_B)),
        adjustmentItem(model, Adjustment::hueSaturation, imageMenuKeys(Qt::CTRL | Qt::Key_U)),
        correctionItem(model, "imageEditor.action.desaturate", Correction::desaturate,
                       imageMenuKeys(Qt::CTRL | Qt::SHIFT | Qt::Key_U)),
        invertItem(model),
        submenu("imageEditor.menu.image.adjustments", adjustmentItems(model)),
        divider(),
        correctionItem(model, "imageEditor.action.autoLevels", Correction::autoLevels,
                       imageMenuKeys(Qt::CTRL | Qt::SHIFT | Qt::Key_L)),
        correctionItem(model, "imageEditor.action.autoContrast", Correction::autoContrast,
                       imageMenuKeys(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_L)),
        correctionItem(model, "imageEditor.action.autoColor", Correction::autoColor,
                       imageMenuKeys(Qt::CTRL | Qt::SHIFT | Qt::Key_B)),
        action(
            "imageEditor.action.equalize", [model] { equalize(*model); },
            [model] { return hasPixelEditableSelectedLayers(*model); }),
        divider(),
        action("imageEditor.action.cropCenter", [model] { cropToCenter(*model); }),
        action(
            "imageEditor.action.cropSelection", [model] { cropToSelection(*model); },
            [model] { return canCropToSelection(*model); }),
        action("imageEditor.action.trimTransparentPixels", [model] { trimCanvas(*model); }),
        action(
            "imageEditor.action.revealAll", [model] { revealAll(*model); }, [model] { return canRevealAll(*model); }),
        action("imageEditor.action.rotateClockwise", [model] { rotateCanvasClockwise(*model); }),
        action("imageEditor.action.rotateCounterclockwise", [model] { rotateCanvasCounterclockwise(*model); }),
        action("imageEditor.action.rotate180", [model] { rotateCanvas180(*model); }),
        action("imageEditor.action.flipH", [model] { flipCanvasHorizontal(*model); }),
        action("imageEditor.action.flipV", [model] { flipCanvasVertical(*model); }),
    };
    // Runs once the list is complete so that it covers every row; a row appended after it would
    // stay enabled with a null model behind it.
    if (!context)
        disableAll(items);
    return items;
}

} // namespace

// A null or no longer live context is accepted here and leads to the disabled list, so the menu
// keeps its layout either way.
NiltMenu buildImageMenu(NiltCommandContext* context)
{
    return NiltMenu{QStringLiteral("imageEditor.menu.image"), imageItems(liveContext(context))};
}

} // namespace nilt
