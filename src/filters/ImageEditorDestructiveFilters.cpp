#include "filters/ImageEditorDestructiveFilters.h"

#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/filters/ImageEditorFilterControlLoading.h"
#include "editor/layers/ImageEditorPixelEditTargets.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "paint/ImageEditorRetouchCommit.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "render/filters/ImageEditorFilterDispatch.h"

#include <optional>
#include <utility>
#include <vector>

namespace nilt {
namespace {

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

// The filtered pixels of every target that changed, or nothing when the
// filter could not render one. Reads nothing but its arguments, so it may
// run off the main thread.
std::optional<std::vector<std::pair<qsizetype, PlatformImage>>>
filteredChanges(const std::vector<ImageEditorPixelEditTarget>& targets, const ImageEditorFilterApplication& application)
{
    std::vector<std::pair<qsizetype, PlatformImage>> changes;
    for (const ImageEditorPixelEditTarget& target : targets) {
        std::optional<PlatformImage> filtered =
            applyFilter(target.image, application.kind, application.settings, application.intensity);
        if (!filtered)
            return std::nullopt;
        if (std::optional<PlatformImage> settled = settledPixelEdit(target, retouchWorkingCopy(*filtered)))
            changes.emplace_back(target.index, std::move(*settled));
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
    std::vector<ImageEditorPixelEditTarget> targets = pixelEditTargets(viewModel, indices);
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
