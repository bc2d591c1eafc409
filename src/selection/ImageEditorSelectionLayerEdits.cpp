#include "selection/ImageEditorSelectionLayerEdits.h"

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorRetainedDocument.h"
#include "document/layers/BitmapBackedCopy.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "platform/L10n.h"
#include "platform/LargeImageBuffer.h"
#include "render/ImageEditorFrameBudget.h"
#include "selection/ImageEditorSelectedPixels.h"
#include "selection/ImageEditorSelectionFillTargets.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace nilt {
namespace {

struct SelectionLayerChanges {
    ImageEditorLayerImageChanges images;
    ImageEditorLayerRectWrites writes;
};

// `bitmap` copied whole with `pixels` (its format, the box's size) written
// at `box`; null when the memory is not there.
QImage layerCopyWithSelectionEditBox(const QImage& bitmap, const QRect& box, const QImage& pixels)
{
    if (pixels.format() != bitmap.format() || pixels.size() != box.size() || !bitmap.rect().contains(box))
        return {};
    QImage whole = largeImageCopy(bitmap, LargeBufferReuse::returned);
    if (whole.isNull())
        return {};
    const std::size_t rowBytes = std::size_t(box.width()) * 4;
    for (int y = 0; y < box.height(); ++y)
        std::memcpy(whole.scanLine(box.top() + y) + qsizetype(box.left()) * 4, pixels.constScanLine(y), rowBytes);
    return whole;
}

// Every target's new image compared with its old pixels, the changed ones
// kept.
SelectionLayerChanges selectionEditChanges(const ImageEditorSelectionEditScope& scope,
                                           const std::vector<ImageEditorSelectionEditLayer>& targets,
                                           const ImageEditorSelectionLayerEditor& editor)
{
    SelectionLayerChanges changed;
    for (const ImageEditorSelectionEditLayer& target : targets) {
        std::optional<ImageEditorSelectionLayerEdit> edited = editor(scope, target);
        if (!edited)
            continue;
        const PlatformImage& image = target.layer.image;
        if (edited->boxPixels) {
            const QRect& box = edited->writtenOnlyIn;
            if (!rectWriteChanges(image.bitmap, box, *edited->boxPixels))
                continue;
            if (handsOverWholeLayer(scope, box)) {
                if (QImage copy = layerCopyWithSelectionEditBox(image.bitmap, box, *edited->boxPixels);
                    !copy.isNull()) {
                    noteBitmapChangedOnlyIn(copy, image.bitmap, box);
                    changed.images.emplace_back(target.index, PlatformImage(image.size, std::move(copy)));
                    continue;
                }
            }
            changed.writes.push_back({target.index, box, std::move(*edited->boxPixels)});
            continue;
        }
        PlatformImage copy = bitmapBackedCopy(edited->image);
        // The layer's own bitmap when it has those bytes, so that the
        // history knows what the edit was made from.
        const bool ownBytes = hasBitmapBackedBytes(image);
        const PlatformImage old = ownBytes ? image : bitmapBackedCopy(image);
        const bool boxed = ownBytes && !edited->writtenOnlyIn.isEmpty();
        if (!(boxed ? differsNotingWhere(copy, old, edited->writtenOnlyIn) : differsNotingWhere(copy, old)))
            continue;
        changed.images.emplace_back(target.index, std::move(copy));
    }
    return changed;
}

} // namespace

bool handsOverWholeLayer(const ImageEditorSelectionEditScope& scope, const QRect& box)
{
    // A box this small costs the window's thread its few copies in well
    // under a millisecond as it lands.
    constexpr qint64 writtenInPlaceAtMost = pixelsWorkedInAFrame / 16;
    return scope.worksOffThread && qint64(box.width()) * box.height() > writtenInPlaceAtMost;
}

void runSelectionLayerEdits(ImageEditorViewModel& viewModel, double margin, ImageEditorSelectionLayerEditor editor,
                            const ImageEditorSelectionEditTexts& texts)
{
    // Edits a worker still makes land first: this one reads their result.
    if (ImageEditorBackgroundWork::refuseWhileRunning(viewModel))
        return;
    const ImageEditorDocument& document = viewModel.document.get();
    if (!document.selection) {
        setStatus(viewModel, "imageEditor.status.noSelection");
        return;
    }
    const std::vector<qsizetype> indices = selectionEditTargetLayerIndices(viewModel);
    if (indices.empty()) {
        reportSelectedPixelsRefusal(viewModel, ImageEditorSelectedPixelUse::edit);
        return;
    }
    const bool meetsAny = std::ranges::any_of(indices, [&](qsizetype index) {
        return document.selection->intersectsRect(document.layers[std::size_t(index)].frame, document.canvasSize,
                                                  margin);
    });
    if (!meetsAny) {
        setStatus(viewModel, "imageEditor.status.selectionEmpty");
        return;
    }
    ImageEditorSelectionEditScope scope{.selection = *document.selection,
                                        .canvasSize = document.canvasSize,
                                        .feather = viewModel.selectionSettings.feather.get()};
    std::vector<ImageEditorSelectionEditLayer> targets;
    targets.reserve(indices.size());
    bool large = canvasTakesOverAFrame(document.canvasSize);
    for (const qsizetype index : indices) {
        const ImageEditorLayer& layer = document.layers[std::size_t(index)];
        targets.push_back({index, layer, document.isTransparencyLockedInHierarchy(layer)});
        large = large || canvasTakesOverAFrame(layer.image.size);
    }
    // Past a frame's pixels the coverage, the composite and the copies would
    // hold the window: they are made on a worker.
    scope.worksOffThread = large && ImageEditorBackgroundWork::runsInBackground(viewModel);
    const bool offThread = scope.worksOffThread;
    auto work = [scope = std::move(scope), targets = std::move(targets), editor = std::move(editor), texts]() mutable {
        SelectionLayerChanges changed = selectionEditChanges(scope, targets, editor);
        // Nothing of the layers read is held on, by the targets or by what
        // the editor holds: a box written in place as the changes land would
        // copy a bitmap shared with them.
        targets = {};
        editor = {};
        return ImageEditorBackgroundWork::Finish([changed = std::move(changed),
                                                  texts](ImageEditorViewModel& viewModel) mutable {
            commitLayerImageChanges(viewModel, std::move(changed.images), texts.unchanged, texts.historyOne,
                                    texts.historyMany, texts.statusOne, texts.statusMany, std::move(changed.writes));
        });
    };
    if (offThread) {
        ImageEditorBackgroundWork::start(viewModel, L10n::string(QString::fromLatin1(texts.running)), std::move(work),
                                         ImageEditorBackgroundWork::Landing::givesWay);
        return;
    }
    work()(viewModel);
}

} // namespace nilt
