#include "filters/ImageEditorDestructiveFilters.h"

#include "document/ImageEditorDocument.h"
#include "document/import/ImagePNGData.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/filters/ImageEditorFilterControlLoading.h"
#include "editor/layers/ImageEditorPixelEditTargets.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "paint/ImageEditorRetouchCommit.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "render/ImageEditorAdjustmentLayers.h"
#include "render/filters/ImageEditorFilterDispatch.h"

#include <optional>
#include <utility>
#include <vector>

namespace nilt {
namespace {

bool pngDataDiffer(const PlatformImage& a, const PlatformImage& b)
{
    const std::optional<QByteArray> left = pngData(a);
    const std::optional<QByteArray> right = pngData(b);
    if (!left && !right)
        return false;
    return !left || !right || *left != *right;
}

void setStatus(ImageEditorViewModel& viewModel, const char* key)
{
    viewModel.workspace.statusText = L10n::string(QLatin1String(key));
}

} // namespace

void applySelectedFilter(ImageEditorViewModel& viewModel)
{
    const auto& controls = viewModel.filterControls;
    applyFilterApplication(viewModel,
                           ImageEditorFilterApplication{controls.selectedFilter.get(), controls.filterIntensity.get(),
                                                        currentFilterSettings(viewModel)},
                           true);
}

namespace {

// What one target's filtering reads, copied on the main thread.
struct FilterTarget {
    qsizetype index = 0;
    PlatformImage image;
    std::optional<PlatformImage> coverage; // the selection over the image
    bool keepsTransparency = false;
};

// The filtered pixels of every target that changed, or nothing when the
// filter could not render one. Reads nothing but its arguments, so it may
// run off the main thread.
std::optional<std::vector<std::pair<qsizetype, PlatformImage>>>
filteredChanges(const std::vector<FilterTarget>& targets, const ImageEditorFilterApplication& application)
{
    std::vector<std::pair<qsizetype, PlatformImage>> changes;
    for (const FilterTarget& target : targets) {
        std::optional<PlatformImage> filtered =
            applyFilter(target.image, application.kind, application.settings, application.intensity);
        if (!filtered)
            return std::nullopt;
        PlatformImage result = clipEditToCoverage(target.image, retouchWorkingCopy(*filtered), target.coverage);
        if (target.keepsTransparency) {
            if (std::optional<PlatformImage> kept = imagePreservingTransparency(result, target.image))
                result = std::move(*kept);
        }
        if (pngDataDiffer(result, target.image))
            changes.emplace_back(target.index, std::move(result));
    }
    return changes;
}

void landFilterChanges(ImageEditorViewModel& viewModel, std::vector<std::pair<qsizetype, PlatformImage>> changes,
                       std::size_t targetCount, const ImageEditorFilterApplication& application,
                       bool recordsLastFilter)
{
    const QString filterTitle = title(application.kind);
    if (changes.empty()) {
        setStatus(viewModel, "imageEditor.status.filterUnchanged");
        return;
    }
    viewModel.recordUndoStep();
    for (auto& [index, image] : changes) {
        ImageEditorDocument next = viewModel.document.get();
        next.layers[std::size_t(index)].image = std::move(image);
        viewModel.document = std::move(next);
    }
    // Counted by the layers targeted, not the layers that changed.
    if (targetCount == 1) {
        viewModel.appendHistoryEntry(L10n::format(QStringLiteral("imageEditor.history.filter"), filterTitle));
        viewModel.workspace.statusText = L10n::format(QStringLiteral("imageEditor.status.filter"), filterTitle);
    } else {
        viewModel.appendHistoryEntry(L10n::format(QStringLiteral("imageEditor.history.filterSelected"), filterTitle));
        viewModel.workspace.statusText = L10n::format(QStringLiteral("imageEditor.status.filterSelected"), filterTitle,
                                                      qint64(targetCount));
    }
    if (recordsLastFilter)
        viewModel.filterControls.lastAppliedFilter = application;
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
    const ImageEditorDocument& document = viewModel.document.get();
    std::vector<FilterTarget> targets;
    targets.reserve(indices.size());
    for (qsizetype index : indices) {
        const ImageEditorLayer& layer = document.layers[std::size_t(index)];
        targets.push_back({index, layer.image, selectionCoverage(viewModel, layer.image, layer.frame),
                           document.isTransparencyLockedInHierarchy(layer)});
    }
    const QString status = L10n::format(QStringLiteral("imageEditor.status.filterRunning"), title(application.kind));
    ImageEditorBackgroundWork::start(viewModel, status, [targets = std::move(targets), application, recordsLastFilter] {
        std::optional<std::vector<std::pair<qsizetype, PlatformImage>>> changes = filteredChanges(targets, application);
        return ImageEditorBackgroundWork::Finish(
            [changes = std::move(changes), count = targets.size(), application, recordsLastFilter](
                ImageEditorViewModel& viewModel) mutable {
                if (!changes) {
                    setStatus(viewModel, "imageEditor.status.filterFailed");
                    return;
                }
                landFilterChanges(viewModel, std::move(*changes), count, application, recordsLastFilter);
            });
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
