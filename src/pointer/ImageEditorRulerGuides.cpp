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

void beginGuideMove(ImageEditorViewModel& viewModel, const QUuid& id)
{
    ImageEditorLiveEditState& live = viewModel.liveEdit;
    if (live.movingGuideID)
        return;
    const ImageEditorDocument& document = viewModel.document.get();
    if (document.areGuidesLocked) {
        viewModel.workspace.statusText = L10n::string(QStringLiteral("imageEditor.status.guidesLocked"));
        return;
    }
    if (std::ranges::find(document.guides, id, &ImageEditorGuide::id) == document.guides.end())
        return;
    viewModel.recordUndoStep();
    live.movingGuideID = id;
    live.movingGuideDidChange = false;
}

void moveGuide(ImageEditorViewModel& viewModel, const QUuid& id, double position)
{
    ImageEditorLiveEditState& live = viewModel.liveEdit;
    if (live.movingGuideID != id || !std::isfinite(position))
        return;
    const ImageEditorDocument& document = viewModel.document.get();
    const auto found = std::ranges::find(document.guides, id, &ImageEditorGuide::id);
    if (found == document.guides.end())
        return;
    const double placed = placedGuidePosition(found->orientation, position, document.canvasSize);
    if (std::abs(found->position - placed) < 0.1)
        return;
    const auto index = std::size_t(found - document.guides.begin());
    viewModel.document.modify([&](ImageEditorDocument& d) { d.guides[index].position = placed; });
    viewModel.document.modify([](ImageEditorDocument& d) { d.areGuidesVisible = true; });
    live.movingGuideDidChange = true;
    viewModel.workspace.statusText = L10n::string(QStringLiteral("imageEditor.status.guideMoved"));
}

void finishGuideMove(ImageEditorViewModel& viewModel)
{
    ImageEditorLiveEditState& live = viewModel.liveEdit;
    if (!live.movingGuideID)
        return;
    if (live.movingGuideDidChange) {
        viewModel.appendHistoryEntry(L10n::string(QStringLiteral("imageEditor.history.guideMove")));
    } else {
        viewModel.popUndoState();
        viewModel.resetStatusToReady();
    }
    live.returnToRest(ImageEditorLiveEditState::Gesture::guideMove);
}

} // namespace nilt
