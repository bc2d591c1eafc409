/*
 * Builds the editor's Layer menu as a tree of items, each pairing a title key with a closure that
 * acts on the editor model or the command context and, for most rows, a closure that says whether
 * the row can act. The last function checks the context, takes the model from it, and joins the
 * lists and submenus made by the helpers above it, in menu order. The closures hold raw pointers
 * and read the model when they are called, so availability follows the document while the menu
 * exists. Some titles and one tooltip are worked out from model state during the build instead,
 * and these change only when the menu is built again. The context and the model have to outlive
 * the returned menu.
 */
#include "adjustments/ImageEditorAdjustmentLayerOperations.h"
#include "adjustments/ImageEditorFillLayerOperations.h"
#include "commands/NiltCommandContext.h"
#include "commands/NiltMenuBuilder.h"
#include "commands/NiltGatedEditorCommands.h"
#include "commands/NiltLayerStyleMenuItems.h"
#include "editor/layers/ImageEditorSelectedLayerIndices.h"
#include "input/ImageEditorCommandDispatchGates.h"
#include "layers/ImageEditorLayerStackingOrder.h"
#include "document/ImageEditorDocument.h"
#include "document/layers/ImageEditorLayerLockKind.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/components/NiltLeftSidebarTab.h"
#include "editor/layers/ImageEditorLayerPanelRows.h"
#include "editor/layers/ImageEditorLayerSelection.h"
#include "editor/layers/ImageEditorLayerSelectionCommands.h"
#include "editor/layers/ImageEditorPixelEditTargets.h"
#include "editor/layers/ImageEditorTransformTargets.h"
#include "filters/ImageEditorFilterLayers.h"
#include "filters/ImageEditorSmartFilterEditing.h"
#include "filters/ImageEditorSmartFilterStack.h"
#include "import/ImageEditorSmartObjectContextActions.h"
#include "import/ImageEditorSmartObjectConversion.h"
#include "layers/ImageEditorLayerAlignment.h"
#include "layers/ImageEditorLayerAvailability.h"
#include "layers/ImageEditorLayerCompOperations.h"
#include "layers/ImageEditorLayerFlipFit.h"
#include "layers/ImageEditorLayerGroupCommands.h"
#include "layers/ImageEditorLayerGroupExpansion.h"
#include "layers/ImageEditorLayerHierarchyCommands.h"
#include "layers/ImageEditorLayerLabelClippingCommands.h"
#include "layers/ImageEditorLayerLinks.h"
#include "layers/ImageEditorLayerLockCommands.h"
#include "layers/masks/ImageEditorLayerMaskCommands.h"
#include "layers/ImageEditorLayerMergeCommands.h"
#include "layers/ImageEditorLayerMergeDown.h"
#include "layers/ImageEditorLayerRasterize.h"
#include "layers/ImageEditorLayerStackCommands.h"
#include "layers/ImageEditorLayerTargetQueries.h"
#include "layers/ImageEditorLayerTrim.h"
#include "layers/ImageEditorLayerVisibilityCommands.h"
#include "layers/ImageEditorMoveToolSelection.h"
#include "layers/masks/ImageEditorPathMasks.h"
#include "platform/EnumNames.h"
#include "selection/ImageEditorSelectedPixelLayers.h"
#include "selection/ImageEditorSelectionFillTargets.h"
#include "layers/masks/ImageEditorLayerMaskOperations.h"
#include "layers/masks/ImageEditorMaskAvailability.h"
#include "layers/masks/ImageEditorMaskEditPlans.h"
#include "layers/masks/ImageEditorVectorMaskOperations.h"
#include "selection/ImageEditorWholeSelectionCommands.h"

#include <QKeySequence>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include "vector/ImageEditorPathAvailability.h"

namespace nilt {
namespace {

using namespace menu_items;
using Keys = std::vector<QKeySequence>;

// Wraps one key combination in a one-element list, the form in which the rows below hand over
// their shortcuts. Rows without a shortcut leave the argument out.
Keys layerMenuKeys(QKeyCombination combination) { return {QKeySequence(combination)}; }

// The Edit menu lists the same command; a window holds one action per identity.
NiltMenuItem withID(const char* id, NiltMenuItem item)
{
    // Only the identity is replaced; the title, the closures and the shortcuts stay as action()
    // set them. The item comes in by value, so a freshly built row can be wrapped in place, as
    // stackItems does for the copy-layer row.
    item.id = QString::fromLatin1(id);
    return item;
}

// Group 1 to 2: making and removing layers, the background.
std::vector<NiltMenuItem> stackItems(NiltCommandContext* context, ImageEditorViewModel* model)
{
    // New layer, duplicate and cut go through the command context, while the other rows call
    // functions on the model directly. That is why this helper needs both pointers. New layer
    // passes an empty predicate, held in place by braces because the shortcut list comes after it.
    return {
        action(
            "imageEditor.action.layerNew", [context] { context->performNewLayerCommand(); }, {},
            layerMenuKeys(Qt::CTRL | Qt::SHIFT | Qt::Key_N)),
        action(
            "imageEditor.action.layerDuplicate", [context] { context->performLayerDuplicateCommand(); },
            [model] { return canCopyToNewLayer(*model); }, layerMenuKeys(Qt::CTRL | Qt::Key_J)),
        withID("imageEditor.menu.layer.selectionCopyLayer",
               action(
                   "imageEditor.action.selectionCopyLayer", [model] { copySelectionToLayer(*model); },
                   [model] { return canCopySelection(*model); })),
        action(
            "imageEditor.action.layerViaCut", [context] { context->performLayerCutCommand(); },
            [model] { return canCutSelection(*model); }, layerMenuKeys(Qt::CTRL | Qt::SHIFT | Qt::Key_J)),
        action(
            "imageEditor.action.layerDelete", [model] { deleteLayersCommand(*model); },
            [model] { return canDeleteSelectedLayers(*model); }),
        divider(),
        action(
            "imageEditor.action.layerFromBackground", [model] { layerFromBackground(*model); },
            [model] { return isActiveLayerBackground(*model); }),
        action(
            "imageEditor.action.backgroundFromLayer", [model] { backgroundFromLayer(*model); },
            [model] { return canMakeBackgroundFromLayer(*model); }),
    };
}

// Produces a lock row and an unlock row for each lock kind, with a divider between kinds. Four
// kinds give 4 x 2 = 8 rows and 3 dividers, 11 items in all.
std::vector<NiltMenuItem> lockItems(ImageEditorViewModel* model)
{
    // One table row per lock kind, holding the title keys for setting and clearing it. The keys
    // are pointers to string literals, which live as long as the program, so nothing here owns
    // text.
    struct Pair {
        const char* lockKey;
        const char* unlockKey;
        ImageEditorLayerLockKind kind;
    };
    // The order of this table is the order of the submenu. A new lock kind needs one more row here
    // with both of its keys; the loop below takes care of the dividers and the closures.
    const Pair pairs[] = {
        {"imageEditor.action.layerLockSelected", "imageEditor.action.layerUnlockSelected",
         ImageEditorLayerLockKind::full},
        {"imageEditor.action.layerPixelsLockSelected", "imageEditor.action.layerPixelsUnlockSelected",
         ImageEditorLayerLockKind::pixels},
        {"imageEditor.action.layerPositionLockSelected", "imageEditor.action.layerPositionUnlockSelected",
         ImageEditorLayerLockKind::position},
        {"imageEditor.action.layerTransparentPixelsLockSelected",
         "imageEditor.action.layerTransparentPixelsUnlockSelected", ImageEditorLayerLockKind::transparentPixels},
    };
    std::vector<NiltMenuItem> items;
    for (const Pair& pair : pairs) {
        // The list is empty only before the first kind, so a divider comes before each later kind
        // and the submenu neither starts nor ends with one.
        if (!items.empty())
            items.push_back(divider());
        // True comes first, so the lock row stands above its unlock row. The same flag picks the
        // title key and is passed to both the command and its check, which keeps the three in
        // step.
        for (const bool locked : {true, false}) {
            // Copied out so that the closures capture the value. The table is local to this
            // function and is gone by the time a row is chosen, so a captured reference to pair
            // would dangle.
            const ImageEditorLayerLockKind kind = pair.kind;
            items.push_back(action(
                locked ? pair.lockKey : pair.unlockKey,
                [model, kind, locked] { setLockOfSelectedLayers(*model, kind, locked); },
                [model, kind, locked] { return canSetLockOfSelectedLayers(*model, kind, locked); }));
        }
    }
    return items;
}

// Rows that select layers by something they carry. Each is paired with a query over the model for
// whether such layers exist, so a document without masked layers, for example, has the first row
// disabled. selectItems nests this list as a submenu.
std::vector<NiltMenuItem> selectAttributeItems(ImageEditorViewModel* model)
{
    return {
        action(
            "imageEditor.action.layerSelectMasked", [model] { selectMaskedLayers(*model); },
            [model] { return hasMaskedLayers(*model); }),
        action(
            "imageEditor.action.layerSelectStyled", [model] { selectStyledLayers(*model); },
            [model] { return hasStyledLayers(*model); }),
        action(
            "imageEditor.action.layerSelectClipping", [model] { selectClippingLayers(*model); },
            [model] { return hasClippingLayers(*model); }),
        action(
            "imageEditor.action.layerSelectSmartFiltered", [model] { selectSmartFilteredLayers(*model); },
            [model] { return hasSmartFilteredLayers(*model); }),
    };
}

// Group 4: selecting layers.
std::vector<NiltMenuItem> selectItems(ImageEditorViewModel* model)
{
    // The components tab selects component instances under another title.
    NiltMenuItem selectAll = action(
        "imageEditor.action.layerSelectAll", [model] { selectAllObjects(*model); },
        [model] { return canSelectAllObjects(*model); }, layerMenuKeys(Qt::CTRL | Qt::ALT | Qt::Key_A));
    // The tab is read once, while the menu is built, so switching tabs changes this title only in
    // a menu built afterwards. Only the title key is replaced: the identity, the command, the
    // check and the shortcut are the same under both titles.
    if (model->workspace.selectedLeftSidebarTab.get() == NiltLeftSidebarTab::components)
        selectAll.titleKey = QStringLiteral("nilt.object.action.selectAll");
    // The adjusted item is moved into the braced list, but a vector copies its elements out of
    // such a list. Items therefore have to stay copyable for this form of return to compile, here
    // and in the other helpers that use it.
    return {
        std::move(selectAll),
        action(
            "imageEditor.action.layerSelectVisible", [model] { selectVisibleLayers(*model); },
            [model] { return hasVisibleLayers(*model); }),
        action(
            "imageEditor.action.layerSelectHidden", [model] { selectHiddenLayers(*model); },
            [model] { return hasLayersHiddenInHierarchy(*model); }),
        action(
            "imageEditor.action.layerSelectLocked", [model] { selectLockedLayers(*model); },
            [model] { return hasLockedLayers(*model); }),
        action(
            "imageEditor.action.layerSelectUnlocked", [model] { selectUnlockedLayers(*model); },
            [model] { return hasUnlockedLayers(*model); }),
        submenu("imageEditor.menu.layer.selectAttribute", selectAttributeItems(model)),
        action(
            "imageEditor.action.layerSelectSameKind", [model] { selectLayersOfSameKindForActiveLayer(*model); },
            [model] { return hasActiveLayer(*model); }),
        action(
            "imageEditor.action.layerSelectSimilar", [model] { selectSimilarLayersForActiveLayer(*model); },
            [model] { return hasActiveLayer(*model); }),
        action(
            "imageEditor.action.layerSelectSameBlendMode",
            [model] { selectLayersWithSameBlendModeForActiveLayer(*model); },
            [model] { return hasActiveLayer(*model); }),
        action(
            "imageEditor.action.layerSelectSameLabelColor",
            [model] { selectLayersWithSameLabelColorForActiveLayer(*model); },
            [model] { return activeLayerHasLabelColor(*model); }),
        action(
            "imageEditor.action.layerSelectionInvert", [model] { invertLayerSelection(*model); },
            [model] { return hasLayers(*model); }),
        action(
            "imageEditor.action.layerSelectionClear", [model] { clearLayerSelection(*model); },
            [model] { return hasSelectedLayers(*model); }),
    };
}

// Selecting linked layers and unlinking them depend on the same question about the selected
// layers. Unlinking everything asks the whole document instead, so that row can be enabled while
// the selection has no links.
std::vector<NiltMenuItem> linkItems(ImageEditorViewModel* model)
{
    return {
        action(
            "imageEditor.action.layerLink", [model] { linkSelectedLayers(*model); },
            [model] { return canLinkSelectedLayers(*model); }),
        action(
            "imageEditor.action.layerSelectLinked", [model] { selectLinkedLayers(*model); },
            [model] { return selectedLayersHaveLinks(*model); }),
        action(
            "imageEditor.action.layerUnlink", [model] { unlinkSelectedLayers(*model); },
            [model] { return selectedLayersHaveLinks(*model); }),
        action(
            "imageEditor.action.layerUnlinkAll", [model] { unlinkAllLayers(*model); },
            [model] { return documentHasLinks(*model); }),
    };
}

std::vector<NiltMenuItem> groupItems(NiltCommandContext* context, ImageEditorViewModel* model)
{
    using Grouping = ImageEditorLayerGroupingCommandAction;
    // Grouping and ungrouping are sent through the command context with one call and an enum value
    // that tells them apart; the remaining rows act on the model. A new group has no predicate,
    // since it does not depend on what is selected.
    return {
        action("imageEditor.action.layerGroupNew", [model] { newGroup(*model); }),
        action(
            "imageEditor.action.layerGroupSelected",
            [context] { context->performLayerGroupingCommand(Grouping::group); },
            [model] { return canGroupSelectedLayers(*model); }, layerMenuKeys(Qt::CTRL | Qt::Key_G)),
        action(
            "imageEditor.action.layerGroupsExpandSelected", [model] { expandAllLayerGroups(*model); },
            [model] { return canExpandSelectedLayerGroups(*model); }),
        action(
            "imageEditor.action.layerGroupsCollapseSelected", [model] { collapseAllLayerGroups(*model); },
            [model] { return canCollapseSelectedLayerGroups(*model); }),
        action(
            "imageEditor.action.layerSelectGroupMembers", [model] { selectGroupMembers(*model); },
            [model] { return canSelectGroupMembers(*model); }),
        action(
            "imageEditor.action.layerSelectFrontmostChild", [model] { selectFrontmostChild(*model); },
            [model] { return canSelectFrontmostChild(*model); }),
        action(
            "imageEditor.action.layerSelectParentGroup", [model] { selectParentGroup(*model); },
            [model] { return canSelectParentGroup(*model); }),
        action(
            "imageEditor.action.layerMoveIntoGroup", [model] { moveSelectedLayersIntoGroup(*model); },
            [model] { return canMoveSelectedLayersIntoGroup(*model); }),
        action(
            "imageEditor.action.layerMoveOutOfGroup", [model] { moveSelectedLayersOutOfGroup(*model); },
            [model] { return canMoveSelectedLayersOutOfGroup(*model); }),
        action(
            "imageEditor.action.layerUngroup", [context] { context->performLayerGroupingCommand(Grouping::ungroup); },
            [model] { return canUngroupSelectedLayers(*model); }, layerMenuKeys(Qt::CTRL | Qt::SHIFT | Qt::Key_G)),
    };
}

std::vector<NiltMenuItem> orderItems(ImageEditorViewModel* model)
{
    using Order = ImageEditorLayerOrderCommandAction;
    using Direction = ImageEditorVisibleLayerMove::Direction;
    using Extent = ImageEditorLayerStackExtent;
    // The moves run over the rows the layers panel lists, the same rows the
    // window's key handler moves through. The layers can go all the way
    // exactly when they can go one step, and the one-step plan is the cheap
    // one to ask on a long stack.
    // Top and Up (Bottom and Down) ask the same question; the answers are
    // kept for the document and the rows as they are, so an item built
    // before a write asks afresh.
    const auto can = [model](Direction direction, Extent extent) {
        // Two closures are nested here: the outer one fixes the direction and the extent, the
        // inner one is the predicate stored in the row. Everything is captured by value because
        // the outer closure ends with this function. The displayed rows are fetched inside the
        // inner closure, so each question uses the rows listed at that moment, not those at build
        // time.
        return [model, direction, extent] {
            return canApplyStackingOrder(*model, sharedDisplayedLayerIDs(*model), direction, extent);
        };
    };
    // Top and Up share this check, and Bottom and Down share the next. With the selected layer
    // already first in the displayed rows, no single step up exists, so both upward rows are
    // disabled while the downward ones may still be enabled.
    const auto canUp = can(Direction::up, Extent::oneStep);
    const auto canDown = can(Direction::down, Extent::oneStep);
    // Returns the command closure for one order value. Unlike the checks, it passes no row list or
    // extent; performLayerOrderCommand gets just the model and the order.
    const auto perform = [model](Order order) { return [model, order] { performLayerOrderCommand(*model, order); }; };
    return {
        action("imageEditor.action.layerTop", perform(Order::top), canUp,
               layerMenuKeys(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketRight)),
        action("imageEditor.action.layerUp", perform(Order::up), canUp, layerMenuKeys(Qt::CTRL | Qt::Key_BracketRight)),
        action("imageEditor.action.layerDown", perform(Order::down), canDown,
               layerMenuKeys(Qt::CTRL | Qt::Key_BracketLeft)),
        action("imageEditor.action.layerBottom", perform(Order::bottom), canDown,
               layerMenuKeys(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketLeft)),
    };
}

// Rotations, flips and fits act on the selected layers, with dividers between the families. Each
// family shares one named check, so changing a check changes all the rows that use it.
std::vector<NiltMenuItem> transformItems(ImageEditorViewModel* model)
{
    // Covers four rows: both flips, and fitting and filling the canvas. Rotation has a separate
    // check below, so a selection may allow one family and refuse the other.
    const auto can = [model] { return canTransformSelectedLayers(*model); };
    const auto canRotate = [model] { return canRotateSelectedLayers(*model); };
    // Fitting to the selection and filling it share this check, which is separate from the canvas
    // one because these two rows also depend on there being a selection to fit to.
    const auto toSelection = [model] { return canFitSelectedLayersToSelection(*model); };
    return {
        action(
            "imageEditor.action.layerRotate90Left", [model] { rotateSelectedLayersLeft90(*model); }, canRotate),
        action(
            "imageEditor.action.layerRotate90Right", [model] { rotateSelectedLayersRight90(*model); }, canRotate),
        action(
            "imageEditor.action.layerRotate180", [model] { rotateSelectedLayers180(*model); }, canRotate),
        divider(),
        action(
            "imageEditor.action.layerFlipHorizontal", [model] { flipSelectedLayersHorizontally(*model); }, can),
        action(
            "imageEditor.action.layerFlipVertical", [model] { flipSelectedLayersVertically(*model); }, can),
        divider(),
        action(
            "imageEditor.action.layerFitCanvas", [model] { fitSelectedLayersToCanvas(*model); }, can),
        action(
            "imageEditor.action.layerFillCanvas", [model] { fillCanvasWithSelectedLayers(*model); }, can),
        divider(),
        action(
            "imageEditor.action.layerFitSelection", [model] { fitSelectedLayersToSelection(*model); }, toSelection),
        action(
            "imageEditor.action.layerFillSelection", [model] { fillSelectionWithSelectedLayers(*model); }, toSelection),
        divider(),
        action(
            "imageEditor.action.layerTrimTransparentPixels", [model] { trimTransparentPixelsOfSelectedLayers(*model); },
            [model] { return canTrimSelectedLayer(*model); }),
    };
}

// Builds the whole align submenu, not just its rows, because this submenu carries a check of its
// own. The order is three alignment blocks, for the layers themselves, the canvas and the pixel
// selection, then distribution, then spacing, with a divider between neighbouring blocks.
NiltMenuItem alignMenu(ImageEditorViewModel* model)
{
    std::vector<NiltMenuItem> items;
    // Taken once and reused for the three alignment blocks, so each of them lists the same
    // alignments in the same order. An alignment added to the enum shows up in all three without a
    // change here.
    const auto alignments = allCases<ImageEditorLayerAlignment>();
    // Adds one block for one target. It captures the surroundings by reference to append to items,
    // which is fine because it is called only within this function; the row closures it creates
    // must not do the same, so they list their captures by value. The command and the check arrive
    // as plain function pointers and can be copied into each row.
    const auto addAlignments = [&](ImageEditorMoveAlignmentTarget target,
                                   void (*perform)(ImageEditorViewModel&, ImageEditorLayerAlignment),
                                   bool (*can)(const ImageEditorViewModel&)) {
        // Nothing has been added when the first block starts, so only the second and third blocks
        // put a divider before themselves.
        if (!items.empty())
            items.push_back(divider());
        for (const ImageEditorLayerAlignment alignment : alignments) {
            // The empty key is a placeholder, replaced just below, because these titles are
            // computed from enum values and are not literals. A null check means the row is always
            // offered: the left side of the test is then true and the pointer is never called.
            NiltMenuItem item = action(
                "", [model, perform, alignment] { perform(*model, alignment); },
                [model, can] { return !can || can(*model); });
            // The target takes part in the key, so the same alignment can have a different title
            // in each block. The identity is copied from the key and has to be set after it;
            // otherwise it would not tell these rows apart.
            item.titleKey = titleKey(alignment, target);
            item.id = item.titleKey;
            items.push_back(std::move(item));
        }
    };
    // Aligning the layers to one another stays offered while the submenu is
    // open: with a single target the choice says why nothing moves.
    addAlignments(ImageEditorMoveAlignmentTarget::selectedLayers, alignSelectedLayers, nullptr);
    // The canvas and selection blocks each bring their own check, so their rows are disabled one
    // block at a time while the first block stays enabled.
    addAlignments(ImageEditorMoveAlignmentTarget::canvas, alignSelectedLayersToCanvas, canAlignSelectedLayersToCanvas);
    addAlignments(ImageEditorMoveAlignmentTarget::pixelSelection, alignSelectedLayersToSelection,
                  canAlignSelectedLayersToSelection);
    items.push_back(divider());
    // One check serves both the distribution rows and the spacing rows, so these two blocks are
    // enabled and disabled together.
    const auto canDistribute = [model] { return canDistributeLayers(*model); };
    for (const ImageEditorLayerDistribution distribution : allCases<ImageEditorLayerDistribution>()) {
        NiltMenuItem item = action(
            "", [model, distribution] { distributeSelectedLayers(*model, distribution); }, canDistribute);
        // Assignment runs from right to left: the computed key goes into the identity first and
        // then into the title, so both hold the same text.
        item.titleKey = item.id = titleKey(distribution);
        items.push_back(std::move(item));
    }
    items.push_back(divider());
    for (const ImageEditorLayerSpacingDistribution spacing : allCases<ImageEditorLayerSpacingDistribution>()) {
        NiltMenuItem item = action(
            "", [model, spacing] { distributeSelectedLayerSpacing(*model, spacing); }, canDistribute);
        item.titleKey = item.id = titleKey(spacing);
        items.push_back(std::move(item));
    }
    // Open when any of its blocks can act.
    return submenu("imageEditor.menu.layer.align", std::move(items), [model] {
        // The first check is asked only here, since the rows of that block have none. A selection
        // that cannot align to itself but can align to the canvas still opens the submenu, because
        // one true answer is enough. A new block with its own check has to be added to this test,
        // or the submenu could stay closed while that block has something to do.
        return canAlignSelectedLayers(*model) || canAlignSelectedLayersToCanvas(*model)
               || canAlignSelectedLayersToSelection(*model) || canDistributeLayers(*model);
    });
}

// Layer mask and vector mask rows in three parts: making masks, working on layer masks, and
// working on vector masks. Commands come from several namespaces, and the short aliases below keep
// the rows readable. Can holds more than checks: the commands that load masks as a selection are
// called from it too.
std::vector<NiltMenuItem> maskItems(ImageEditorViewModel* model)
{
    namespace MaskOps = ImageEditorLayerMaskOperations;
    namespace VectorOps = ImageEditorVectorMaskOperations;
    namespace Can = ImageEditorMaskAvailability;
    using Combination = ImageEditorMaskEditPlans::SelectionCombination;
    // Adding a mask and adding one that hides everything share this check. The next one serves the
    // two rows that make a layer mask from the selection, revealing it or hiding it; making a
    // vector mask from the selection has its own check.
    const auto canAdd = [model] { return canAddLayerMasks(*model); };
    const auto fromSelection = [model] { return Can::canAddLayerMasksFromSelection(*model); };
    const auto bySelection = [model] { return Can::canChangeLayerMasksBySelection(*model); };
    // Turns a combination into a command closure. Reveal, hide and intersect then differ only in
    // the value passed, and all three use the same bySelection check. They change masks that
    // exist, unlike the rows above that add a mask from the selection.
    const auto combine = [model](Combination combination) {
        return [model, combination] { MaskOps::changeLayerMasksBySelection(*model, combination); };
    };
    // Shared by the vector mask rows for toggling, linking, inverting and deleting. Rows that need
    // more than an editable vector mask, such as applying, rasterizing or copying it, ask their
    // own question.
    const auto vectorTargets = [model] { return Can::canEditVectorMasks(*model); };
    return {
        action(
            "imageEditor.action.layerMaskAdd", [model] { addLayerMasks(*model); }, canAdd),
        action(
            "imageEditor.action.layerMaskHideAll", [model] { MaskOps::addHideAllLayerMasks(*model); }, canAdd),
        action(
            "imageEditor.action.layerMaskFromSelection", [model] { MaskOps::addLayerMasksFromSelection(*model); },
            fromSelection),
        action(
            "imageEditor.action.vectorMaskFromSelection", [model] { VectorOps::addVectorMasksFromSelection(*model); },
            [model] { return Can::canAddVectorMasksFromSelection(*model); }),
        action(
            "imageEditor.action.layerMaskHideSelection", [model] { MaskOps::addLayerMasksHidingSelection(*model); },
            fromSelection),
        divider(),
        action(
            "imageEditor.action.layerMaskEdit", [model] { editLayerMask(*model); },
            [model] { return selectedLayersHaveMask(*model); }),
        action(
            "imageEditor.action.layerMaskToggle", [model] { toggleLayerMasksEnabled(*model); },
            [model] { return canToggleLayerMasksEnabled(*model); }),
        action(
            "imageEditor.action.layerMaskLinkToggle", [model] { MaskOps::toggleLayerMasksLinked(*model); },
            [model] { return Can::canToggleLayerMasksLinked(*model); }),
        action(
            "imageEditor.action.layerMaskInvert", [model] { MaskOps::invertLayerMasks(*model); },
            [model] { return Can::canInvertLayerMasks(*model); }),
        action("imageEditor.action.layerMaskRevealSelection", combine(Combination::reveal), bySelection),
        action("imageEditor.action.layerMaskHideSelectionFromMask", combine(Combination::hide), bySelection),
        action("imageEditor.action.layerMaskIntersectSelection", combine(Combination::intersect), bySelection),
        action(
            "imageEditor.action.layerMaskLoadSelection", [model] { Can::loadSelectedLayerMasksAsSelection(*model); },
            [model] { return Can::canLoadSelectedLayerMasksAsSelection(*model); }),
        action(
            "imageEditor.action.layerTransparencyLoadSelection", [model] { selectionFromSelectedLayers(*model); },
            [model] { return isLayerTransparencySelectionAvailable(*model); }),
        action(
            "imageEditor.action.layerMaskCopyToSelected", [model] { MaskOps::copyLayerMaskToSelectedLayers(*model); },
            [model] { return MaskOps::canCopyLayerMaskToSelectedLayers(*model); }),
        action(
            "imageEditor.action.layerMaskApply", [model] { applyLayerMasks(*model); },
            [model] { return canApplyLayerMasks(*model); }),
        action(
            "imageEditor.action.layerMaskDelete", [model] { deleteLayerMasks(*model); },
            [model] { return canDeleteLayerMasks(*model); }),
        divider(),
        action(
            "imageEditor.action.vectorMaskToggle", [model] { VectorOps::toggleVectorMasksEnabled(*model); },
            vectorTargets),
        action(
            "imageEditor.action.vectorMaskLinkToggle", [model] { VectorOps::toggleVectorMasksLinked(*model); },
            vectorTargets),
        action(
            "imageEditor.action.vectorMaskInvert", [model] { VectorOps::invertVectorMasks(*model); }, vectorTargets),
        action(
            "imageEditor.action.vectorMaskEditPath", [model] { editVectorMaskPath(*model); },
            [model] { return canEditVectorMaskPath(*model); }),
        action(
            "imageEditor.action.vectorMaskLoadSelection", [model] { Can::loadSelectedVectorMasksAsSelection(*model); },
            [model] { return Can::canLoadSelectedVectorMasksAsSelection(*model); }),
        action(
            "imageEditor.action.vectorMaskCopyToSelected",
            [model] { VectorOps::copyVectorMaskToSelectedLayers(*model); },
            [model] { return Can::canCopyVectorMaskToSelectedLayers(*model); }),
        action(
            "imageEditor.action.vectorMaskApply", [model] { VectorOps::applyVectorMasks(*model); },
            [model] { return Can::canApplyVectorMasks(*model); }),
        action(
            "imageEditor.action.vectorMaskRasterize", [model] { VectorOps::rasterizeVectorMasks(*model); },
            [model] { return Can::canRasterizeVectorMasks(*model); }),
        action(
            "imageEditor.action.vectorMaskDelete", [model] { VectorOps::deleteVectorMasks(*model); }, vectorTargets),
    };
}

// The layer comps submenu acts on the selected comp (the comps panel
// chooses it); it has no row per comp.
std::vector<NiltMenuItem> compItems(ImageEditorViewModel* model)
{
    // Kept in a named variable, not written straight into the list, because the tooltip is set
    // afterwards. The same goes for the favourite row below.
    NiltMenuItem apply = action(
        "imageEditor.action.layerCompApply", [model] { applySelectedLayerComp(*model); },
        [model] { return canApplySelectedLayerComp(*model); });
    // The text is made from the comp selected at build time. The command and its check look at the
    // model again when they run, so after another comp is selected only a rebuilt menu shows a
    // matching tooltip.
    apply.toolTip = applyLayerCompActionTitle(*model, model->document.get().selectedLayerCompID);
    NiltMenuItem favorite = action(
        "imageEditor.action.layerCompAddFavorite", [model] { toggleSelectedLayerCompFavorite(*model); },
        [model] { return hasSelectedLayerComp(*model); });
    // A single toggle row covers both directions. For a comp that is already a favourite only the
    // title changes; the identity and the command stay the same, and the command itself decides
    // which way to switch.
    if (isSelectedLayerCompFavorite(*model))
        favorite.titleKey = QStringLiteral("imageEditor.action.layerCompRemoveFavorite");
    // Update, duplicate and delete need nothing beyond a selected comp, so they share this check.
    // Applying has a stricter question of its own.
    const auto hasSelected = [model] { return hasSelectedLayerComp(*model); };
    // The capture defaults for a new comp are read inside its command, so they are the ones in
    // force when the row is chosen. Stepping to the previous or next comp works over all comps;
    // the favourite rows at the end put the same two questions with true as the extra argument, so
    // they can be disabled while plain stepping is enabled.
    return {
        action("imageEditor.action.layerCompNew",
               [model] { newLayerComp(*model, std::nullopt, ImageEditorLayerCompCaptureDefaults::current()); }),
        divider(),
        action(
            "imageEditor.action.layerCompRestoreLastDocumentState",
            [model] { restoreLastDocumentLayerCompState(*model); },
            [model] { return canRestoreLastDocumentLayerCompState(*model); }),
        divider(),
        std::move(apply),
        action(
            "imageEditor.action.layerCompUpdate", [model] { updateSelectedLayerComp(*model); }, hasSelected),
        action(
            "imageEditor.action.layerCompClearWarning", [model] { clearSelectedLayerCompWarning(*model); },
            [model] { return selectedLayerCompHasMissingLayers(*model); }),
        action(
            "imageEditor.action.layerCompClearAllWarnings", [model] { clearAllLayerCompWarnings(*model); },
            [model] { return hasLayerCompsWithMissingLayers(*model); }),
        action(
            "imageEditor.action.layerCompDuplicate", [model] { duplicateSelectedLayerComp(*model); }, hasSelected),
        std::move(favorite),
        action(
            "imageEditor.action.layerCompDelete", [model] { deleteSelectedLayerComp(*model); }, hasSelected),
        divider(),
        action(
            "imageEditor.action.layerCompPrevious",
            [model] { applyPreviousLayerComp(*model, {}, ImageEditorLayerCompSearchScope::all, false); },
            [model] { return canSelectPreviousLayerComp(*model); }),
        action(
            "imageEditor.action.layerCompNext",
            [model] { applyNextLayerComp(*model, {}, ImageEditorLayerCompSearchScope::all, false); },
            [model] { return canSelectNextLayerComp(*model); }),
        divider(),
        action(
            "imageEditor.action.layerCompPreviousFavorite", [model] { applyPreviousFavoriteLayerComp(*model); },
            [model] { return canSelectPreviousLayerComp(*model, true); }),
        action(
            "imageEditor.action.layerCompNextFavorite", [model] { applyNextFavoriteLayerComp(*model); },
            [model] { return canSelectNextLayerComp(*model, true); }),
    };
}

// One row that clears the label, a divider, and one row per colour. No colour is passed as an
// empty optional, so clearing and setting go through the same command and the same check.
std::vector<NiltMenuItem> labelColorItems(ImageEditorViewModel* model)
{
    // A tag: available whenever it would change a selected layer.
    const auto wouldChange = [model](std::optional<ImageEditorLayerLabelColor> color) {
        // True as soon as one selected layer differs from the asked value. With two layers that
        // both carry colour A, the row for A is disabled and the row for no colour is enabled; if
        // one carries A and the other none, both rows are enabled. With nothing selected there is
        // no layer to differ, so each row is disabled.
        return [model, color] {
            // The indices are used on the layer list without a range check, so they have to belong
            // to this same document state. Both are fetched anew on every call, and neither is
            // kept in the closure.
            const ImageEditorDocument& document = model->document.get();
            return std::ranges::any_of(*keptSelectedLayerIndices(*model),
                                       [&](std::size_t i) { return document.layers[i].labelColor != color; });
        };
    };
    // The clearing row and its divider are in place before the loop starts, so the colours follow
    // them in enum order.
    std::vector<NiltMenuItem> items{
        action(
            "imageEditor.action.layerLabelNone", [model] { setSelectedLayersLabelColor(*model, std::nullopt); },
            wouldChange(std::nullopt)),
        divider(),
    };
    for (const ImageEditorLayerLabelColor color : allCases<ImageEditorLayerLabelColor>()) {
        NiltMenuItem item = action(
            "", [model, color] { setSelectedLayersLabelColor(*model, color); }, wouldChange(color));
        item.titleKey = titleKey(color);
        // Unlike the align and rasterize rows, the identity is not the bare title key but has a
        // prefix in front of it. The title has to be set first, because the identity is built from
        // it.
        item.id = QStringLiteral("imageEditor.action.layerLabelColor.") + item.titleKey;
        items.push_back(std::move(item));
    }
    return items;
}

// One row per rasterize target, in enum order. The target is captured by value in both closures,
// so the check asks about exactly what the command would rasterize, and a target that does not
// apply disables just its own row.
std::vector<NiltMenuItem> rasterizeItems(ImageEditorViewModel* model)
{
    std::vector<NiltMenuItem> items;
    for (const ImageEditorRasterizeTarget target : allCases<ImageEditorRasterizeTarget>()) {
        NiltMenuItem item = action(
            "", [model, target] { rasterizeLayers(*model, target); },
            [model, target] { return canRasterizeSelectedLayers(*model, target); });
        // The title and the identity both come from the target, replacing the empty key given to
        // action(). A new enum value gets its row here as long as actionTitleKey knows it.
        item.titleKey = item.id = actionTitleKey(target);
        items.push_back(std::move(item));
    }
    return items;
}

// Merging down, merging visible and stamping visible go through one command function with an enum
// value; the rows for selected layers and flattening call functions of their own. Stamping visible
// and flattening share one check, that visible content exists, while merging visible asks a
// separate question.
std::vector<NiltMenuItem> mergeItems(ImageEditorViewModel* model)
{
    using Merge = ImageEditorLayerMergeCommandAction;
    // Gives back a command closure with the merge kind fixed in it. The helper is local, but the
    // closure it returns owns copies of the model pointer and the kind, so it can outlive this
    // function.
    const auto merge = [model](Merge command) {
        return [model, command] { performLayerMergeCommand(*model, command); };
    };
    // One item whose title follows the active layer: a group merges into one layer.
    NiltMenuItem mergeDownItem = action(
        "imageEditor.action.layerMergeDown", merge(Merge::mergeDown), [model] { return canMergeDown(*model); },
        layerMenuKeys(Qt::CTRL | Qt::Key_E));
    // Read from the active layer during the build. If another layer becomes active later, the
    // command and the check follow it at once, but the title does so only in a rebuilt menu.
    mergeDownItem.titleKey = mergeDownActionTitleKey(*model);
    return {
        std::move(mergeDownItem),
        action(
            "imageEditor.action.layerMergeSelected", [model] { mergeSelectedLayers(*model); },
            [model] { return canMergeSelectedLayers(*model); }),
        action(
            "imageEditor.action.layerStampVisible", merge(Merge::stampVisible),
            [model] { return hasVisibleContentLayers(*model); },
            layerMenuKeys(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_E)),
        action(
            "imageEditor.action.layerStampSelected", [model] { stampSelectedLayers(*model); },
            [model] { return canStampSelectedLayers(*model); }),
        action(
            "imageEditor.action.layerMergeVisible", merge(Merge::mergeVisible),
            [model] { return canMergeVisibleLayers(*model); }, layerMenuKeys(Qt::CTRL | Qt::SHIFT | Qt::Key_E)),
        action(
            "imageEditor.action.layerFlatten", [model] { flattenImage(*model); },
            [model] { return hasVisibleContentLayers(*model); }),
    };
}

} // namespace

// Returns the complete menu by value. The order of the calls below is the order on screen, and
// each helper returns its rows without outer dividers, so the dividers between groups are placed
// here.
NiltMenu buildLayerMenu(NiltCommandContext* context)
{
    NiltCommandContext* live = liveContext(context);
    if (!live)
        return fallbackMenu("imageEditor.menu.layer", "imageEditor.action.layerNew");
    // Fetched once and shared by all helpers, so every row of one menu works on the same model.
    // Most closures keep this pointer and not the context; a change of model needs a new menu.
    ImageEditorViewModel* model = live->viewModel();

    // The first group becomes the start of the list, and everything after it is appended. It gets
    // the context as well, since some of its commands run through it.
    std::vector<NiltMenuItem> items = stackItems(live, model);
    items.push_back(divider());
    // Submenus without a check of their own leave it to their rows to say what can be done. In
    // this menu only the align submenu adds one.
    items.push_back(submenu("imageEditor.menu.layer.lock", lockItems(model)));
    items.push_back(divider());
    // Joins these rows to the top level instead of nesting them. The temporary list returned by
    // the call lives until the loop ends, so moving its items out one by one is valid, and the
    // emptied items go away with it.
    for (NiltMenuItem& item : selectItems(model))
        items.push_back(std::move(item));
    items.push_back(divider());
    for (NiltMenuItem& item : linkItems(model))
        items.push_back(std::move(item));
    items.push_back(divider());
    // Like the first group, this one needs the context too, because grouping and ungrouping run
    // through it.
    for (NiltMenuItem& item : groupItems(live, model))
        items.push_back(std::move(item));
    items.push_back(divider());
    items.push_back(submenu("imageEditor.menu.layer.order", orderItems(model)));
    items.push_back(submenu("imageEditor.menu.layer.transform", transformItems(model)));
    // Pushed as it is, without submenu() around it, because alignMenu already returns a finished
    // submenu with its title and its check.
    items.push_back(alignMenu(model));
    items.push_back(submenu("imageEditor.menu.layer.mask", maskItems(model)));
    items.push_back(submenu("imageEditor.menu.layer.style", layerStyleMenuItems(model)));
    items.push_back(submenu("imageEditor.menu.layer.comps", compItems(model)));
    items.push_back(divider());
    // New adjustment, filter and fill layers take what the adjustment, filter
    // and fill controls hold.
    items.push_back(action("imageEditor.action.layerAdjustmentNew", [model] { newAdjustmentLayer(*model); }));
    items.push_back(action("imageEditor.action.layerFilterNew", [model] { newFilterLayer(*model); }));
    items.push_back(
        action("imageEditor.action.layerSolidColorFillNew", [model] { newSolidColorFillLayerFromControls(*model); }));
    items.push_back(
        action("imageEditor.action.layerPatternFillNew", [model] { newPatternFillLayerFromControls(*model); }));
    items.push_back(
        action("imageEditor.action.layerGradientFillNew", [model] { newGradientFillLayerFromControls(*model); }));
    items.push_back(action(
        "imageEditor.action.layerSmartFilterAdd", [model] { addSmartFilter(*model); },
        [model] { return hasFilterableSelectedLayers(*model); }));
    items.push_back(action(
        "imageEditor.action.layerSmartFilterClear", [model] { clearSmartFilters(*model); },
        [model] { return hasSmartFilteredSelectedLayers(*model); }));
    items.push_back(divider());
    items.push_back(action(
        "imageEditor.action.layerSmartObjectViaCopy", [model] { newSmartObjectViaCopy(*model); },
        [model] { return canNewSmartObjectViaCopy(*model); }));
    // Replacing the contents and exporting the source go through the context, while their checks
    // still ask the model. These closures therefore capture live, and the context has to exist for
    // as long as the rows can be chosen.
    items.push_back(action(
        "imageEditor.action.layerSmartObjectReplace", [live] { live->presentSmartObjectReplacementPanel(); },
        [model] { return canReplaceSmartObjectContents(*model); }));
    items.push_back(action(
        "imageEditor.action.smartObjectSourcePNGExport", [live] { live->exportSmartObjectSourcePNG(); },
        [model] { return canExportSmartObjectSourcePNG(*model); }));
    items.push_back(action(
        "imageEditor.action.layerSmartObjectMakeUnique", [model] { makeSmartObjectUnique(*model); },
        [model] { return canMakeSmartObjectUnique(*model); }));
    items.push_back(action(
        "imageEditor.action.layerSmartObjectResetTransform", [model] { resetSmartObjectTransform(*model); },
        [model] { return canResetSmartObjectTransform(*model); }));
    items.push_back(divider());
    items.push_back(submenu("imageEditor.action.layerRasterize", rasterizeItems(model)));
    // A single toggle with a shortcut, followed by separate rows that create or release clipping
    // masks for all selected layers. The separate rows have a check for each direction, so in a
    // mixed selection both may be enabled.
    items.push_back(action(
        "imageEditor.action.layerClippingMask", [model] { toggleClippingMask(*model); },
        [model] { return canToggleClippingMask(*model); }, layerMenuKeys(Qt::CTRL | Qt::ALT | Qt::Key_G)));
    items.push_back(action(
        "imageEditor.action.layerClippingMaskCreateSelected", [model] { createClippingMasksForSelectedLayers(*model); },
        [model] { return canCreateClippingMasksForSelectedLayers(*model); }));
    items.push_back(action(
        "imageEditor.action.layerClippingMaskReleaseSelected",
        [model] { releaseClippingMasksOfSelectedLayers(*model); },
        [model] { return canReleaseClippingMasksOfSelectedLayers(*model); }));
    items.push_back(submenu("imageEditor.action.layerLabelColor", labelColorItems(model)));
    items.push_back(divider());
    // Isolating, showing and hiding act on the selected layers and ask about them. Showing all
    // layers asks only whether the document has hidden ones, so it does not need a selection.
    items.push_back(action(
        "imageEditor.action.layerIsolateSelected", [model] { isolateSelectedLayers(*model); },
        [model] { return canIsolateSelectedLayers(*model); }));
    items.push_back(action(
        "imageEditor.action.layerShowSelected", [model] { showSelectedLayers(*model); },
        [model] { return canShowSelectedLayers(*model); }));
    items.push_back(action(
        "imageEditor.action.layerHideSelected", [model] { hideSelectedLayers(*model); },
        [model] { return canHideSelectedLayers(*model); }));
    items.push_back(action(
        "imageEditor.action.layerShowAll", [model] { showAllLayers(*model); },
        [model] { return hasHiddenLayers(*model); }));
    items.push_back(divider());
    for (NiltMenuItem& item : mergeItems(model))
        items.push_back(std::move(item));
    return NiltMenu{QStringLiteral("imageEditor.menu.layer"), std::move(items)};
}

} // namespace nilt
