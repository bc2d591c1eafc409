#include "filters/ImageEditorDestructiveFilters.h"

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorRetainedDocument.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorMemoryShortage.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/filters/ImageEditorFilterControlLoading.h"
#include "editor/layers/ImageEditorPixelEditTargets.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "paint/ImageEditorRetouchCommit.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "platform/OutOfMemory.h"
#include "render/filters/ImageEditorFilterDispatch.h"

#include <QImage>
#include <QRect>

#include <optional>
#include <utility>
#include <vector>

namespace nilt {

void applySelectedFilter(ImageEditorViewModel& viewModel)
{
    const auto& controls = viewModel.filterControls;
    applyFilterApplication(viewModel,
                           ImageEditorFilterApplication{controls.selectedFilter.get(), controls.filterIntensity.get(),
                                                        currentFilterSettings(viewModel)},
                           true);
}

namespace {

// A filtered layer, and where it differs from the bitmap it was made from
// when that is known.
struct FilterChange {
    qsizetype index = 0;
    PlatformImage image;
    QImage basis;
    std::optional<QRect> written;
};

// The filter of a target whose selection is a box: run inside it and what
// the filter reads around it where the filter allows, otherwise over the
// whole layer, and settled inside the box either way. Nothing when the
// whole-layer run fails; an unchanged layer is no change.
std::optional<std::optional<FilterChange>> boxedFilterChange(const ImageEditorPixelEditTarget& target,
                                                             const ImageEditorFilterApplication& application)
{
    std::optional<std::optional<ImageEditorSettledEdit>> settled = settledBoxedPixelEdit(
        target,
        [&](const QRect& box) {
            return filterOutputInside(target.image, application.kind, application.settings, application.intensity, box);
        },
        [&] { return applyFilter(target.image, application.kind, application.settings, application.intensity); });
    if (!settled)
        return std::nullopt;
    if (!*settled)
        return std::optional<FilterChange>();
    return FilterChange{target.index, std::move((*settled)->image), target.image.bitmap, (*settled)->written};
}

// The filtered pixels of every target that changed, or nothing when the
// filter could not render one. Reads nothing but its arguments, so it may
// run off the main thread.
std::optional<std::vector<FilterChange>> filteredChanges(const std::vector<ImageEditorPixelEditTarget>& targets,
                                                         const ImageEditorFilterApplication& application)
{
    std::vector<FilterChange> changes;
    for (const ImageEditorPixelEditTarget& target : targets) {
        if (target.boxedCoverage) {
            std::optional<std::optional<FilterChange>> change = boxedFilterChange(target, application);
            if (!change)
                return std::nullopt;
            if (*change)
                changes.push_back(std::move(**change));
            continue;
        }
        std::optional<PlatformImage> filtered =
            applyFilter(target.image, application.kind, application.settings, application.intensity);
        if (!filtered)
            return std::nullopt;
        if (std::optional<PlatformImage> settled = settledPixelEdit(target, retouchWorkingCopy(*filtered)))
            changes.push_back({target.index, std::move(*settled), {}, std::nullopt});
    }
    return changes;
}

void landFilterChanges(ImageEditorViewModel& viewModel, std::vector<FilterChange> changes, std::size_t targetCount,
                       const ImageEditorFilterApplication& application, bool recordsLastFilter)
{
    const QString filterTitle = title(application.kind);
    if (changes.empty()) {
        setStatus(viewModel, "imageEditor.status.filterUnchanged");
        return;
    }
    ImageEditorEdit edit(viewModel);
    ImageEditorDocumentLayers& layers = edit.document().layers;
    for (FilterChange& change : changes) {
        if (change.written)
            noteBitmapChangedOnlyIn(change.image.bitmap, change.basis, *change.written);
        layers.edit(std::size_t(change.index)).image = std::move(change.image);
    }
    // Counted by the layers targeted, not the layers that changed.
    if (targetCount == 1) {
        edit.commit(L10n::format(QStringLiteral("imageEditor.history.filter"), filterTitle),
                    L10n::format(QStringLiteral("imageEditor.status.filter"), filterTitle));
    } else {
        edit.commit(
            L10n::format(QStringLiteral("imageEditor.history.filterSelected"), filterTitle),
            L10n::format(QStringLiteral("imageEditor.status.filterSelected"), filterTitle, qint64(targetCount)));
    }
    if (recordsLastFilter)
        viewModel.filterControls.lastAppliedFilter = application;
}

ImageEditorBackgroundWork::Finish filteredTargets(const std::vector<ImageEditorPixelEditTarget>& targets,
                                                  const ImageEditorFilterApplication& application,
                                                  bool recordsLastFilter);

// The filter's work over the selected layers as they are now.
ImageEditorBackgroundWork::Work filterWork(ImageEditorViewModel& viewModel,
                                           const ImageEditorFilterApplication& application, bool recordsLastFilter)
{
    return [targets = boxedPixelEditTargets(viewModel, pixelEditableSelectedLayerIndices(viewModel)), application,
            recordsLastFilter] { return filteredTargets(targets, application, recordsLastFilter); };
}

// The filter over the targets, made where the work runs, and the step that
// lands it. Refused memory for the filtered pixels or as it lands, it has
// changed nothing, and it is made again from the layers as they are once the
// history has made room: the step holds none of the layers it replaces
// meanwhile, which the history then could not take for its own.
ImageEditorBackgroundWork::Finish filteredTargets(const std::vector<ImageEditorPixelEditTarget>& targets,
                                                  const ImageEditorFilterApplication& application,
                                                  bool recordsLastFilter)
{
    return [changes = filteredChanges(targets, application), count = targets.size(), application,
            recordsLastFilter](ImageEditorViewModel& viewModel) mutable {
        // No room even to ask, it is refused as it is.
        const auto again = [&] {
            try {
                ImageEditorBackgroundWork::runAgainOnceRoomIsMade(
                    viewModel, filterWork(viewModel, application, recordsLastFilter));
            } catch (...) {
                if (!OutOfMemory::is(std::current_exception()))
                    throw;
            }
        };
        if (!changes) {
            // A layer whose filtered pixels could not be made: short of
            // memory for them, not a run the editor declines.
            setStatus(viewModel, "imageEditor.status.filterFailed");
            ImageEditorMemoryShortage::note(viewModel);
            again();
            return;
        }
        try {
            landFilterChanges(viewModel, std::move(*changes), count, application, recordsLastFilter);
        } catch (...) {
            if (OutOfMemory::is(std::current_exception()))
                again();
            throw;
        }
    };
}

} // namespace

void applyFilterApplication(ImageEditorViewModel& viewModel, const ImageEditorFilterApplication& application,
                            bool recordsLastFilter)
{
    if (ImageEditorBackgroundWork::refuseWhileRunning(viewModel))
        return;
    const std::vector<qsizetype> indices = pixelEditableSelectedLayerIndices(viewModel);
    if (indices.empty()) {
        setStatus(viewModel, "imageEditor.status.filterFailed");
        return;
    }
    std::vector<ImageEditorPixelEditTarget> targets = boxedPixelEditTargets(viewModel, indices);
    const QString status = L10n::format(QStringLiteral("imageEditor.status.filterRunning"), title(application.kind));
    ImageEditorBackgroundWork::start(viewModel, status, [targets = std::move(targets), application, recordsLastFilter] {
        return filteredTargets(targets, application, recordsLastFilter);
    });
}

void repeatLastFilter(ImageEditorViewModel& viewModel)
{
    const std::optional<ImageEditorFilterApplication> last = viewModel.filterControls.lastAppliedFilter.get();
    if (!last) {
        setStatus(viewModel, "imageEditor.status.lastFilterUnavailable");
        return;
    }
    applyFilterApplication(viewModel, *last, false);
}

bool canRepeatLastFilter(const ImageEditorViewModel& viewModel)
{
    return viewModel.filterControls.lastAppliedFilter.get().has_value()
           && !pixelEditableSelectedLayerIndices(viewModel).empty();
}

} // namespace nilt
