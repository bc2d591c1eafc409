#include "filters/ImageEditorDestructiveFilters.h"

#include "document/ImageEditorDocument.h"
#include "document/import/ImagePNGData.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/filters/ImageEditorFilterControlLoading.h"
#include "editor/layers/ImageEditorPixelEditTargets.h"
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

void applyFilterApplication(ImageEditorViewModel& viewModel, const ImageEditorFilterApplication& application,
                            bool recordsLastFilter)
{
    const QString filterTitle = title(application.kind);
    const std::vector<qsizetype> targets = pixelEditableSelectedLayerIndices(viewModel);
    if (targets.empty()) {
        setStatus(viewModel, "imageEditor.status.filterFailed");
        return;
    }
    const ImageEditorDocument& document = viewModel.document.get();
    std::vector<PlatformImage> filtered;
    filtered.reserve(targets.size());
    for (qsizetype index : targets) {
        std::optional<PlatformImage> result = applyFilter(document.layers[std::size_t(index)].image, application.kind,
                                                          application.settings, application.intensity);
        if (!result) {
            setStatus(viewModel, "imageEditor.status.filterFailed");
            return;
        }
        filtered.push_back(std::move(*result));
    }

    std::vector<std::pair<qsizetype, PlatformImage>> changes;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const ImageEditorLayer& layer = document.layers[std::size_t(targets[i])];
        PlatformImage result = retouchWorkingCopy(filtered[i]);
        result = clipEditToSelection(viewModel, layer.image, result, layer.frame);
        if (document.isTransparencyLockedInHierarchy(layer)) {
            if (std::optional<PlatformImage> kept = imagePreservingTransparency(result, layer.image))
                result = std::move(*kept);
        }
        if (pngDataDiffer(result, layer.image))
            changes.emplace_back(targets[i], std::move(result));
    }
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
    if (targets.size() == 1) {
        viewModel.appendHistoryEntry(L10n::format(QStringLiteral("imageEditor.history.filter"), filterTitle));
        viewModel.workspace.statusText = L10n::format(QStringLiteral("imageEditor.status.filter"), filterTitle);
    } else {
        viewModel.appendHistoryEntry(L10n::format(QStringLiteral("imageEditor.history.filterSelected"), filterTitle));
        viewModel.workspace.statusText = L10n::format(QStringLiteral("imageEditor.status.filterSelected"), filterTitle,
                                                      qint64(targets.size()));
    }
    if (recordsLastFilter)
        viewModel.filterControls.lastAppliedFilter = application;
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
