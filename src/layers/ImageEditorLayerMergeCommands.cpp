/*
 * Merges the selected layers or the visible ones into a single bitmap layer, or flattens the
 * document onto white. Each command checks or plans first, then gives runLayerMergeWork a function
 * that renders the composite and returns a Finish step, which builds the new layer and commits it
 * as one edit. The rendering part works from captured copies because it may run on a worker; the
 * view model is touched only in the Finish step. Every result is stored through storeMergedLayers,
 * which also moves the selection. The can... functions answer for the menus without rendering
 * anything.
 */
#include "layers/ImageEditorLayerMergeCommands.h"

#include "document/ImageEditorDocument.h"
#include "document/layers/BitmapBackedCopy.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorDocumentLayerSummary.h"
#include "editor/layers/ImageEditorSelectedLayerIndices.h"
#include "layers/ImageEditorLayerCompositeHierarchy.h"
#include "layers/ImageEditorLayerHierarchyMerge.h"
#include "layers/ImageEditorSelectedLayerTree.h"
#include "platform/L10n.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "render/ImageEditorFrameBudget.h"

#include <QPainter>

#include <algorithm>
#include <set>

namespace nilt {
namespace {

// Stores a merged list in the edit's document with the merged layer as the
// only active layer.
void storeMergedLayers(ImageEditorViewModel& viewModel, ImageEditorEdit& edit, ImageEditorDocumentLayers layers,
                       std::set<QUuid> selection, const QUuid& primaryID)
{
    // The plan shares every record it keeps: taken as a plan, only those it
    // made are retained and redrawn.
    ImageEditorDocument& document = edit.documentWithLayers(std::move(layers));
    document.selectedLayerID = primaryID;
    document.selectedLayerIDs = std::move(selection);
    // The layer whose mask was being edited may be among those merged away, so mask editing cannot
    // carry over to the new list.
    viewModel.readouts.isEditingLayerMask = false;
}

ImageEditorLayerPredicate mergeLockTest(const ImageEditorDocument& document)
{
    // The test keeps a reference to the document, not a copy, so it must not outlive it. The
    // callers here pass it straight to a planner and keep no hold on it.
    return [&document](const ImageEditorLayer& layer) { return document.isLayerLockedInHierarchy(layer); };
}

ImageEditorLayerPredicate mergeVisibilityTest(const ImageEditorDocument& document)
{
    return [&document](const ImageEditorLayer& layer) { return document.isLayerVisibleInHierarchy(layer); };
}

std::optional<ImageEditorLayerMergeSourcePlan> mergeSelectedPlan(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    // An empty result means the selection cannot be merged; mergeSelectedLayers turns it into the
    // failure status.
    return ImageEditorLayerHierarchyMerge::mergeSelectedSourcePlan(document.layers, document.selectedLayerIDs,
                                                                   document.selectedLayerID, mergeLockTest(document),
                                                                   mergeVisibilityTest(document));
}

} // namespace

QString titleKey(ImageEditorLayerContextMergeAction action)
{
    switch (action) {
    case ImageEditorLayerContextMergeAction::down:
        return QStringLiteral("imageEditor.action.layerMergeDown");
    case ImageEditorLayerContextMergeAction::group:
        return QStringLiteral("imageEditor.action.layerMergeGroup");
    case ImageEditorLayerContextMergeAction::selected:
        return QStringLiteral("imageEditor.action.layerMergeSelected");
    }
    return {};
}

bool isBackgroundLayer(const ImageEditorViewModel& viewModel, qsizetype index)
{
    const ImageEditorDocument& document = viewModel.document.get();
    // The emptiness test also guards the front() call below, which needs at least one layer.
    if (index != 0 || document.layers.empty())
        return false;
    const ImageEditorLayer& layer = document.layers.front();
    // Nothing marks the background apart from these properties, so renaming, unlocking or grouping
    // the layer makes it an ordinary one for merging. The name is compared with the localised text
    // at the time of the call.
    return !layer.groupID && layer.isLocked
           && layer.name == L10n::string(QStringLiteral("imageEditor.layer.background"));
}

bool isMergeTargetPixelLocked(const ImageEditorViewModel& viewModel, const QUuid& id)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const auto it = std::ranges::find_if(document.layers, [&](const auto& layer) { return layer.id == id; });
    // An id that is not in the document counts as locked, so it cannot pass as a merge target.
    if (it == document.layers.end())
        return true;
    // Has to come before the hierarchy test: being fully locked is part of what identifies the
    // background, and this early answer is what makes the exception for it. The iterator's offset
    // from begin() is the layer index the check expects.
    if (isBackgroundLayer(viewModel, qsizetype(it - document.layers.begin())))
        return false;
    return document.arePixelsLockedInHierarchy(*it);
}

std::optional<ImageEditorLayerMergeSourcePlan> mergeDownSourcePlan(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    // Goes to the planner beside the plain lock test, since only this one makes the exception for
    // the background. It looks the layer up again by id, walking the list on each call.
    const auto pixelLocked = [&viewModel](const ImageEditorLayer& layer) {
        return isMergeTargetPixelLocked(viewModel, layer.id);
    };
    return ImageEditorLayerHierarchyMerge::mergeDownSourcePlan(document.layers, document.selectedLayerIDs,
                                                               document.selectedLayerID, mergeLockTest(document),
                                                               pixelLocked, mergeVisibilityTest(document));
}

ImageEditorLayer makeMergedLayer(const ImageEditorViewModel& viewModel, const QString& name,
                                 const PlatformImage& composite)
{
    const QSizeF canvas = viewModel.document.get().canvasSize;
    ImageEditorLayer layer = ImageEditorLayer::make(name, canvas);
    layer.image = bitmapBackedCopy(composite);
    // The frame is the whole canvas from the origin, whatever the sources covered: merging two 10
    // by 10 layers in a 400 by 300 document gives a 400 by 300 frame.
    layer.frame = QRectF(QPointF(0, 0), canvas);
    return layer;
}

void applyLayerMerge(ImageEditorViewModel& viewModel, const ImageEditorLayerMergeSourcePlan& plan,
                     const ImageEditorLayer& merged, const QString& historyKey, const std::optional<QString>& statusKey)
{
    // Worked out from the current layers before the edit is opened. The plan supplies the new
    // list, the selection and the primary id together, so the three stay in step.
    ImageEditorLayerMergeResultPlan result =
        ImageEditorLayerHierarchyMerge::resultPlan(plan, merged, viewModel.document.get().layers);
    ImageEditorEdit edit(viewModel);
    storeMergedLayers(viewModel, edit, std::move(result.layers), std::move(result.selectedLayerIDs),
                      result.primarySelectionID);
    edit.commit(L10n::string(historyKey));
    // Without a key only the history entry is named here, and the caller decides what status to
    // show.
    if (statusKey)
        setStatusText(viewModel, L10n::string(*statusKey));
}

void mergeSelectedLayers(ImageEditorViewModel& viewModel)
{
    // Planned on the live document before any rendering, so a selection that cannot be merged is
    // refused at once. The same plan then picks the layers to render and the ones to replace on
    // landing.
    const std::optional<ImageEditorLayerMergeSourcePlan> plan = mergeSelectedPlan(viewModel);
    if (!plan) {
        setStatus(viewModel, "imageEditor.status.operationFailed");
        return;
    }
    // The composite is made from a copy of the document, its bitmaps shared;
    // the merged layer replaces the sources on landing.
    runLayerMergeWork(viewModel, [document = viewModel.document.get(), plan = *plan] {
        // Limited to the plan's sources, so unselected layers lying between them do not get into
        // the merged bitmap.
        PlatformImage composite = bitmapBackedCopy(renderedImageLimitedTo(document, plan.sourceLayerIDs));
        // The step's viewModel parameter hides the outer one: it is handed in on landing, so the
        // work itself holds no reference to the view model.
        return ImageEditorBackgroundWork::Finish(
            [plan, composite = std::move(composite)](ImageEditorViewModel& viewModel) {
                const ImageEditorLayer merged = makeMergedLayer(
                    viewModel, L10n::string(QStringLiteral("imageEditor.layer.selectedMergedName")), composite);
                applyLayerMerge(viewModel, plan, merged, QStringLiteral("imageEditor.history.layerMergeSelected"),
                                QStringLiteral("imageEditor.status.layerMergeSelected"));
            });
    });
}

void mergeVisibleLayers(ImageEditorViewModel& viewModel)
{
    const std::vector<QUuid> visible = visibleContentLayerIDs(viewModel);
    // One visible layer has nothing to merge with. The limit matches canMergeVisibleLayers, which
    // asks for a count above 1.
    if (visible.size() < 2) {
        setStatus(viewModel, "imageEditor.status.operationFailed");
        return;
    }
    // The composite held, or one made from a copy of the document where the
    // work runs; the merged layer replaces the visible ones on landing, as
    // the document stands then (the same one: a write meanwhile drops it).
    runLayerMergeWork(viewModel, [held = viewModel.cachedCurrentImage, document = viewModel.document.get(),
                                  visible = std::set<QUuid>(visible.begin(), visible.end())] {
        PlatformImage composite = bitmapBackedCopy(held ? *held : renderedImage(document));
        return ImageEditorBackgroundWork::Finish(
            [visible, composite = std::move(composite)](ImageEditorViewModel& viewModel) {
                const ImageEditorLayer merged = makeMergedLayer(
                    viewModel, L10n::string(QStringLiteral("imageEditor.layer.visibleMergedName")), composite);
                const ImageEditorDocument& current = viewModel.document.get();
                std::optional<ImageEditorLayerCompositeResultPlan> plan =
                    ImageEditorLayerCompositeHierarchy::makeCompositeResultPlan(current.layers, visible, merged,
                                                                                mergeVisibilityTest(current));
                // The planner can still refuse at this point; leaving before the edit is opened
                // means nothing is committed.
                if (!plan) {
                    setStatus(viewModel, "imageEditor.status.operationFailed");
                    return;
                }
                ImageEditorEdit edit(viewModel);
                storeMergedLayers(viewModel, edit, std::move(plan->layers), {plan->primarySelectionID},
                                  plan->primarySelectionID);
                edit.commit(L10n::string(QStringLiteral("imageEditor.history.layerMergeVisible")),
                            L10n::string(QStringLiteral("imageEditor.status.layerMergeVisible")));
            });
    });
}

void runLayerMergeWork(ImageEditorViewModel& viewModel, ImageEditorBackgroundWork::Work work)
{
    // Both conditions must hold, so a small canvas is merged at once even where background work is
    // allowed, and no running status appears for it.
    if (ImageEditorBackgroundWork::runsInBackground(viewModel)
        && canvasTakesOverAFrame(viewModel.document.get().canvasSize)) {
        ImageEditorBackgroundWork::start(
            viewModel, L10n::string(QStringLiteral("imageEditor.status.layerMergeRunning")), std::move(work));
        return;
    }
    // Runs the work and then the Finish step it returns, so here the merge has landed by the time
    // the call returns. On the background path it may not have, so callers must not count on the
    // new layer being there right after the call.
    work()(viewModel);
}

void flattenImage(ImageEditorViewModel& viewModel)
{
    // One visible layer is enough here, unlike for a merge, since flattening still puts it on
    // white and drops the hidden layers.
    if (!hasVisibleContentLayers(viewModel)) {
        setStatus(viewModel, "imageEditor.status.operationFailed");
        return;
    }
    // The composite held, or one made from a copy of the document, laid on
    // white where the work runs; the flattened layer replaces the layers on
    // landing.
    runLayerMergeWork(viewModel, [held = viewModel.cachedCurrentImage, document = viewModel.document.get()] {
        const PlatformImage composite = held ? *held : renderedImage(document);
        const std::optional<PlatformImage> onWhite =
            ImageEditorViewModel::renderImage(document.canvasSize, [&](QPainter& painter, const QRectF& rect) {
                // White has to go down first so that it shows through wherever the composite is
                // transparent: a black pixel at half opacity comes out mid grey, about 128 of 255.
                painter.fillRect(rect, Qt::white);
                painter.drawImage(rect, composite.bitmap, QRectF(composite.bitmap.rect()));
            });
        // If renderImage gives no image, the composite itself is taken, so the flatten still
        // lands, but without white behind it.
        return ImageEditorBackgroundWork::Finish(
            [flattened = bitmapBackedCopy(onWhite.value_or(composite))](ImageEditorViewModel& viewModel) {
                ImageEditorEdit edit(viewModel);
                const ImageEditorLayer background = ImageEditorLayer::background(flattened);
                // The new list holds the background alone, so every earlier layer leaves the
                // document, hidden ones included.
                storeMergedLayers(viewModel, edit, {background}, {background.id}, background.id);
                edit.commit(L10n::string(QStringLiteral("imageEditor.history.layerFlatten")),
                            L10n::string(QStringLiteral("imageEditor.status.layerFlattened")));
            });
    });
}

std::vector<QUuid> visibleContentLayerIDs(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    std::vector<QUuid> result;
    // The ids come out in document order, from the bottom layer up.
    for (const ImageEditorLayer& layer : document.layers) {
        if (document.isVisibleContentLayer(layer))
            result.push_back(layer.id);
    }
    return result;
}

bool hasVisibleContentLayers(const ImageEditorViewModel& viewModel)
{
    // Takes the count from the document summary instead of building the id list, as only the
    // number matters here.
    return documentLayerSummary(viewModel).visibleContentCount > 0;
}

bool canMergeVisibleLayers(const ImageEditorViewModel& viewModel)
{
    return documentLayerSummary(viewModel).visibleContentCount > 1;
}

bool canMergeSelectedLayers(const ImageEditorViewModel& viewModel)
{
    // What the merge's plan decides, without the plan: the selection's
    // roots that are shown and have nothing locked and something visible in
    // them are merged; they must share one parent, and be two or more, or
    // one group.
    namespace Tree = ImageEditorSelectedLayerTree;
    const ImageEditorDocument& document = viewModel.document.get();
    const ImageEditorDocumentLayers& layers = document.layers;
    const ImageEditorLayer* first = nullptr;
    std::size_t merged = 0;
    // Kept in a local so the indices stay held for the whole loop.
    const auto held = keptSelectedLayerIndices(viewModel);
    for (const std::size_t i : *held) {
        const ImageEditorLayer& layer = layers[i];
        // A layer beneath a selected group is skipped because the group stands for it: with a
        // group and its child both selected, only the group is counted.
        if (!document.isLayerVisibleInHierarchy(layer) || document.isLayerLockedInHierarchy(layer)
            || Tree::hasSelectedAncestor(layers, layer, document.selectedLayerIDs))
            continue;
        if (layer.isGroup()) {
            bool showsContent = false;
            // One walk answers two questions. A locked member returns true and rules the group
            // out, while showsContent is gathered on the side; it matters only when no locked
            // member was found, so a walk cut short does no harm.
            const bool locked = Tree::anyInGroupTree(layers, layer.id, [&](const ImageEditorLayer& member) {
                if (document.isLayerLockedInHierarchy(member))
                    return true;
                showsContent = showsContent || document.isVisibleContentLayer(member);
                return false;
            });
            if (locked || !showsContent)
                continue;
        }
        // Only roots that passed the tests above are compared, so a locked layer in another group
        // does not block the merge. The first one sets the parent the rest must share.
        if (!first)
            first = &layer;
        else if (layer.groupID != first->groupID)
            return false;
        ++merged;
    }
    // One plain layer gives false, one group gives true, and two siblings give true. When every
    // root was skipped, first is still null and the answer is false.
    return first && (merged > 1 || first->isGroup());
}

QString mergeDownActionTitleKey(const ImageEditorViewModel& viewModel)
{
    // With no active layer the title falls back to the merge down one, so the menu row always has
    // a text key.
    const std::optional<ImageEditorLayer> active = viewModel.document.get().selectedLayer();
    return titleKey(active && active->isGroup() ? ImageEditorLayerContextMergeAction::group
                                                : ImageEditorLayerContextMergeAction::down);
}

} // namespace nilt
