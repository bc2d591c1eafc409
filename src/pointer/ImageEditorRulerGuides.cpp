#include "pointer/ImageEditorRulerGuides.h"

#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"

#include <algorithm>
#include <cmath>

namespace nilt {

void addGuide(ImageEditorViewModel& viewModel, ImageEditorGuideOrientation orientation, double position)
{
    if (!std::isfinite(position))
        return;
    viewModel.recordUndoStep();
    const QSizeF canvasSize = viewModel.document.get().canvasSize;
    viewModel.document.modify([&](ImageEditorDocument& document) {
        document.guides.push_back(
            ImageEditorGuide{QUuid::createUuid(), orientation, placedGuidePosition(orientation, position, canvasSize)});
    });
    viewModel.document.modify([](ImageEditorDocument& document) { document.areExtrasVisible = true; });
    viewModel.document.modify([](ImageEditorDocument& document) { document.areGuidesVisible = true; });
    viewModel.document.modify([](ImageEditorDocument& document) { document.areRulersVisible = true; });
    viewModel.appendHistoryEntry(L10n::string(QStringLiteral("imageEditor.history.guideAdd")));
    viewModel.workspace.statusText = L10n::string(QStringLiteral("imageEditor.status.guideAdded"));
}

void moveGuide(ImageEditorViewModel& viewModel, const QUuid& id, double position)
{
    const ImageEditorDocument& document = viewModel.document.get();
    if (document.areGuidesLocked) {
        viewModel.workspace.statusText = L10n::string(QStringLiteral("imageEditor.status.guidesLocked"));
        return;
    }
    const auto found = std::ranges::find(document.guides, id, &ImageEditorGuide::id);
    if (found == document.guides.end() || !std::isfinite(position))
        return;
    const double placed = placedGuidePosition(found->orientation, position, document.canvasSize);
    if (std::abs(found->position - placed) < 0.1)
        return;
    const auto index = std::size_t(found - document.guides.begin());
    viewModel.recordUndoStep();
    ImageEditorDocument moved = document;
    moved.guides[index].position = placed;
    moved.areGuidesVisible = true;
    viewModel.document = std::move(moved);
    viewModel.appendHistoryEntry(L10n::string(QStringLiteral("imageEditor.history.guideMove")));
    viewModel.workspace.statusText = L10n::string(QStringLiteral("imageEditor.status.guideMoved"));
}

} // namespace nilt
