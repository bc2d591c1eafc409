/*
 * Turns a click on a layer row into calls on the selection-wide layer commands. The tests work out
 * which ids the click stands for and read the document without changing it. The lock and
 * visibility commands run their own test, move the selection onto the clicked row where needed and
 * then let the selection command edit, so that order has to stay. Export follows the same path but
 * ends in the export settings and the sheet. The title and symbol functions only map a menu action
 * to a text key and an icon name.
 */
#include "layers/ImageEditorLayerContextCommands.h"

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"
#include "document/layers/ImageEditorLayerLookup.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerSelection.h"
#include "export/ImageEditorExportOperations.h"
#include "export/ImageEditorExportSource.h"
#include "figma/NiltFigmaLinkParser.h"
#include "layers/ImageEditorLayerAvailability.h"
#include "layers/ImageEditorLayerHierarchyCommands.h"
#include "layers/ImageEditorLayerLockCommands.h"
#include "layers/ImageEditorLayerVisibilityCommands.h"

#include <algorithm>
#include <set>

namespace nilt {
namespace {

// Whether some context layer of the clicked row passes `test`.
template <typename Test>
bool anyContextLayer(const ImageEditorViewModel& viewModel, const QUuid& clickedID, Test&& test)
{
    // An empty context gives no indices, so the answer is false whatever the test, and show and
    // hide are refused without a check of their own.
    const std::set<QUuid> context = contextActionLayerIDs(viewModel, clickedID);
    const ImageEditorDocument& document = viewModel.document.get();
    return std::ranges::any_of(document.layers.indicesOf(context),
                               [&](std::size_t i) { return test(document.layers[i], document); });
}

} // namespace

// --- locks ---------------------------------------------------------------------

bool canApplyContextLock(const ImageEditorViewModel& viewModel, const QUuid& clickedID, ImageEditorLayerLockKind kind,
                         bool locked)
{
    // The test takes the context ids rather than the current selection, because a clicked row
    // outside the selection is not selected until the command runs.
    return canSetLockOfLayers(viewModel, contextActionLayerIDs(viewModel, clickedID), kind, locked);
}

bool applyContextLock(ImageEditorViewModel& viewModel, const QUuid& clickedID, ImageEditorLayerLockKind kind,
                      bool locked)
{
    // Tested before the selection is touched, so a refused lock leaves the selection as it was.
    if (!canApplyContextLock(viewModel, clickedID, kind, locked))
        return false;
    // The lock command below takes no ids and works on the selection, so the clicked row has to be
    // part of it first.
    selectLayerIfNeeded(viewModel, clickedID);
    setLockOfSelectedLayers(viewModel, kind, locked);
    return true;
}

// --- visibility ------------------------------------------------------------------

QString titleKey(ImageEditorLayerVisibilityContextAction action)
{
    using A = ImageEditorLayerVisibilityContextAction;
    switch (action) {
    case A::show:
        return QStringLiteral("imageEditor.action.layerShowSelected");
    case A::hide:
        return QStringLiteral("imageEditor.action.layerHideSelected");
    case A::isolate:
        return QStringLiteral("imageEditor.action.layerIsolateSelected");
    case A::showAll:
        return QStringLiteral("imageEditor.action.layerShowAll");
    }
    // The switch covers the enumerators without a default, which lets a compiler warn when a new
    // action has no title. A value outside the enum ends here with an empty key.
    return {};
}

QString symbolName(ImageEditorLayerVisibilityContextAction action)
{
    using A = ImageEditorLayerVisibilityContextAction;
    switch (action) {
    case A::show:
        return QStringLiteral("eye");
    case A::hide:
        return QStringLiteral("eye.slash");
    case A::isolate:
        return QStringLiteral("eye.trianglebadge.exclamationmark");
    case A::showAll:
        return QStringLiteral("eye.fill");
    }
    return {};
}

bool canPerformVisibilityContextAction(const ImageEditorViewModel& viewModel, const QUuid& clickedID,
                                       ImageEditorLayerVisibilityContextAction action)
{
    using A = ImageEditorLayerVisibilityContextAction;
    // Show needs one hidden context layer and hide one visible one, so a context of two visible
    // layers and one hidden layer passes both tests. The layer's own flag is read: a visible layer
    // inside a hidden group still counts as visible here.
    switch (action) {
    case A::show:
        return anyContextLayer(viewModel, clickedID,
                               [](const ImageEditorLayer& l, const auto&) { return !l.isVisible; });
    case A::hide:
        return anyContextLayer(viewModel, clickedID,
                               [](const ImageEditorLayer& l, const auto&) { return l.isVisible; });
    case A::isolate: {
        const std::set<QUuid> context = contextActionLayerIDs(viewModel, clickedID);
        // An empty context is refused before canIsolateLayers is asked.
        return !context.empty() && canIsolateLayers(viewModel, context);
    }
    case A::showAll:
        return !contextActionLayerIDs(viewModel, clickedID).empty() && hasHiddenLayers(viewModel);
    }
    // Reached only by a value outside the enum, which is refused, so the perform function does
    // nothing for it either.
    return false;
}

bool performVisibilityContextAction(ImageEditorViewModel& viewModel, const QUuid& clickedID,
                                    ImageEditorLayerVisibilityContextAction action)
{
    using A = ImageEditorLayerVisibilityContextAction;
    if (!canPerformVisibilityContextAction(viewModel, clickedID, action))
        return false;
    // Handled before the selection step below, which would otherwise move the selection to the
    // clicked row.
    if (action == A::showAll) {
        showAllLayers(viewModel);
        return true;
    }
    // The three commands below read the selection instead of taking ids, so the clicked row must
    // be selected by now.
    selectLayerIfNeeded(viewModel, clickedID);
    switch (action) {
    case A::show:
        showSelectedLayers(viewModel);
        break;
    case A::hide:
        hideSelectedLayers(viewModel);
        break;
    case A::isolate:
        isolateSelectedLayers(viewModel);
        break;
    // Show all has already returned above. The case stays so that the switch names every
    // enumerator.
    case A::showAll:
        break;
    }
    return true;
}

// --- raster layer masks ------------------------------------------------------------

QString titleKey(ImageEditorLayerMaskContextAction action)
{
    using A = ImageEditorLayerMaskContextAction;
    // The keys don't follow the enumerator names, so they can't be built from them:
    // revealSelection uses layerMaskFromSelection, while layerMaskRevealSelection belongs to
    // revealSelectionOnMask.
    switch (action) {
    case A::revealAll:
        return QStringLiteral("imageEditor.action.layerMaskAdd");
    case A::hideAll:
        return QStringLiteral("imageEditor.action.layerMaskHideAll");
    case A::revealSelection:
        return QStringLiteral("imageEditor.action.layerMaskFromSelection");
    case A::hideSelection:
        return QStringLiteral("imageEditor.action.layerMaskHideSelection");
    case A::revealSelectionOnMask:
        return QStringLiteral("imageEditor.action.layerMaskRevealSelection");
    case A::hideSelectionOnMask:
        return QStringLiteral("imageEditor.action.layerMaskHideSelectionFromMask");
    case A::intersectSelectionOnMask:
        return QStringLiteral("imageEditor.action.layerMaskIntersectSelection");
    case A::loadSelection:
        return QStringLiteral("imageEditor.action.layerMaskLoadSelection");
    case A::edit:
        return QStringLiteral("imageEditor.action.layerMaskEdit");
    case A::toggleEnabled:
        return QStringLiteral("imageEditor.action.layerMaskToggle");
    case A::toggleLinked:
        return QStringLiteral("imageEditor.action.layerMaskLinkToggle");
    case A::invert:
        return QStringLiteral("imageEditor.action.layerMaskInvert");
    case A::copyToSelected:
        return QStringLiteral("imageEditor.action.layerMaskCopyToSelected");
    case A::apply:
        return QStringLiteral("imageEditor.action.layerMaskApply");
    case A::deleteMask:
        return QStringLiteral("imageEditor.action.layerMaskDelete");
    }
    return {};
}

// A new mask action needs a case here and in titleKey, an entry in the header's EnumNames list,
// which follows the enum's order, and a place in one of the three menu sections.
QString symbolName(ImageEditorLayerMaskContextAction action)
{
    using A = ImageEditorLayerMaskContextAction;
    switch (action) {
    case A::revealAll:
        return QStringLiteral("circle.dashed");
    case A::hideAll:
        return QStringLiteral("circle.fill");
    case A::revealSelection:
        return QStringLiteral("circle.lefthalf.filled");
    case A::hideSelection:
        return QStringLiteral("circle.dashed.inset.filled");
    case A::revealSelectionOnMask:
        return QStringLiteral("rectangle.dashed.badge.plus");
    case A::hideSelectionOnMask:
        return QStringLiteral("rectangle.dashed.badge.minus");
    case A::intersectSelectionOnMask:
        return QStringLiteral("rectangle.intersection.angled");
    case A::loadSelection:
        return QStringLiteral("selection.pin.in.out");
    case A::edit:
        return QStringLiteral("paintbrush");
    case A::toggleEnabled:
        return QStringLiteral("circle.slash");
    case A::toggleLinked:
        return QStringLiteral("link");
    case A::invert:
        return QStringLiteral("arrow.triangle.2.circlepath");
    case A::copyToSelected:
        return QStringLiteral("doc.on.doc");
    case A::apply:
        return QStringLiteral("checkmark.square");
    case A::deleteMask:
        return QStringLiteral("xmark.square");
    }
    return {};
}

// --- export and the Figma source ---------------------------------------------------

bool canExportLayersFromContext(const ImageEditorViewModel& viewModel, const QUuid& clickedID)
{
    const ImageEditorLayer* clicked = findLayer(viewModel.document.get().layers, clickedID);
    // An id that is no longer in the document gives no layer and so no export. Only the clicked
    // row's kind is looked at: adjustment or filter layers elsewhere in the selection don't refuse
    // the command.
    return clicked && !clicked->isAdjustmentLayer() && !clicked->isFilterLayer();
}

bool exportLayersFromContext(ImageEditorViewModel& viewModel, const QUuid& clickedID)
{
    if (!canExportLayersFromContext(viewModel, clickedID))
        return false;
    // A clicked row that is already selected keeps the whole selection, so several layers can be
    // exported together.
    if (!isLayerSelected(viewModel, clickedID))
        selectLayer(viewModel, clickedID);
    // Read after the selection step, since the scope comes from the selection. Without a scope the
    // answer is false, though the clicked row may have become selected by then.
    const std::optional<ImageEditorExportScope> scope = layerSelectionExportScope(viewModel);
    if (!scope)
        return false;
    // Only the scope changes and the other export settings stay. It is written before the sheet is
    // presented, so the sheet opens on it.
    viewModel.documentLevel.exportSettings.modify(
        [scope](ImageEditorExportSettings& settings) { settings.scope = *scope; });
    presentExportSheet(viewModel);
    return true;
}

std::optional<QUrl> figmaSourceURL(const ImageEditorViewModel& viewModel, const QUuid& layerID)
{
    const ImageEditorLayer* layer = findLayer(viewModel.document.get().layers, layerID);
    // An unknown id and a layer without a source link both give nothing. The node id isn't tested
    // here and goes to the link parser as stored.
    if (!layer || !layer->niltFigma->niltFigmaSourceURL)
        return std::nullopt;
    return NiltFigmaLinkParser::linkSelectingNode(layer->niltFigma->niltFigmaSourceURL,
                                                  layer->niltFigma->niltFigmaSourceID);
}

} // namespace nilt
