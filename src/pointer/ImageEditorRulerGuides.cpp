/*
 * Adds, moves, deletes and clears ruler guides, and computes where they land when the image or
 * canvas changes size. Adding, deleting and clearing are single edits, committed with a history
 * name and a status text. A drag instead runs through beginGuideMove, moveGuide and
 * finishGuideMove, which share the moving guide's id and a changed flag in liveEdit and keep one
 * history step open. The two resize functions return a new list and leave the document as it is.
 */
#include "pointer/ImageEditorRulerGuides.h"

#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"

#include <algorithm>
#include <cmath>

namespace nilt {

void addGuide(ImageEditorViewModel& viewModel, ImageEditorGuideOrientation orientation, double position)
{
    // Refused before the edit opens, so a bad position leaves the document and its history alone.
    if (!std::isfinite(position))
        return;
    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    document.guides.push_back(ImageEditorGuide{QUuid::createUuid(), orientation,
                                               placedGuidePosition(orientation, position, document.canvasSize)});
    // Part of the same edit as the guide itself, so the new guide shows even if guides were
    // hidden.
    document.areExtrasVisible = true;
    document.areGuidesVisible = true;
    document.areRulersVisible = true;
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.guideAdd")),
                L10n::string(QStringLiteral("imageEditor.status.guideAdded")));
}

void beginGuideMove(ImageEditorViewModel& viewModel, const QUuid& id)
{
    ImageEditorLiveEditState& live = viewModel.liveEdit;
    // One move at a time: a second begin is ignored, even for another guide, until the first has
    // finished.
    if (live.movingGuideID)
        return;
    const ImageEditorDocument& document = viewModel.document.get();
    if (document.areGuidesLocked) {
        setStatus(viewModel, "imageEditor.status.guidesLocked");
        return;
    }
    if (std::ranges::find(document.guides, id, &ImageEditorGuide::id) == document.guides.end())
        return;
    // A drag that ends where it began gives the redo history back.
    // Left open when another edit begins, as a layer move is.
    viewModel.guideMoveStep.open(viewModel, {});
    // Set only after all the checks pass. The id is what moveGuide and finishGuideMove go by, so a
    // refused begin turns the rest of the drag into no-ops.
    live.movingGuideID = id;
    live.movingGuideDidChange = false;
}

void moveGuide(ImageEditorViewModel& viewModel, const QUuid& id, double position)
{
    ImageEditorLiveEditState& live = viewModel.liveEdit;
    // An empty id never equals a given one, so this also turns away moves that were not begun.
    if (live.movingGuideID != id || !std::isfinite(position))
        return;
    const ImageEditorDocument& document = viewModel.document.get();
    const auto found = std::ranges::find(document.guides, id, &ImageEditorGuide::id);
    if (found == document.guides.end())
        return;
    const double placed = placedGuidePosition(found->orientation, position, document.canvasSize);
    // The distance is taken from the stored position, not from the last pointer event, so slow
    // movement still adds up. For a guide at 50, a placed position of 50.05 is skipped and 50.2 is
    // stored.
    if (std::abs(found->position - placed) < 0.1)
        return;
    // The search ran on the read-only document; the index carries its result over to the writable
    // one passed to the lambda.
    const auto index = std::size_t(found - document.guides.begin());
    viewModel.document.modify([&](ImageEditorDocument& d) { d.guides[index].position = placed; });
    viewModel.document.modify([](ImageEditorDocument& d) { d.areGuidesVisible = true; });
    // Raised only once a position has been stored, so a drag whose movements were all skipped
    // finishes as unchanged.
    live.movingGuideDidChange = true;
    setStatus(viewModel, "imageEditor.status.guideMoved");
}

void finishGuideMove(ImageEditorViewModel& viewModel)
{
    ImageEditorLiveEditState& live = viewModel.liveEdit;
    if (!live.movingGuideID)
        return;
    // The step must finish before the live state returns to rest, because it needs the changed
    // flag of this drag.
    viewModel.guideMoveStep.finish(viewModel, live.movingGuideDidChange,
                                   L10n::string(QStringLiteral("imageEditor.history.guideMove")), false);
    live.returnToRest(ImageEditorLiveEditState::Gesture::guideMove);
}

void addVerticalCenterGuide(ImageEditorViewModel& viewModel)
{
    // A vertical guide is placed along x, hence half the width: a canvas 800 wide asks for 400.
    addGuide(viewModel, ImageEditorGuideOrientation::vertical, viewModel.document.get().canvasSize.width() * 0.5);
}

void addHorizontalCenterGuide(ImageEditorViewModel& viewModel)
{
    addGuide(viewModel, ImageEditorGuideOrientation::horizontal, viewModel.document.get().canvasSize.height() * 0.5);
}

void deleteGuide(ImageEditorViewModel& viewModel, const QUuid& id)
{
    const std::vector<ImageEditorGuide>& guides = viewModel.document.get().guides;
    // An unknown id returns before an edit is opened, so it adds no history entry.
    if (std::ranges::find(guides, id, &ImageEditorGuide::id) == guides.end())
        return;
    ImageEditorEdit edit(viewModel);
    std::erase_if(edit.document().guides, [&id](const auto& g) { return g.id == id; });
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.guideDelete")),
                L10n::string(QStringLiteral("imageEditor.status.guideDeleted")));
}

void clearGuides(ImageEditorViewModel& viewModel)
{
    if (viewModel.document.get().guides.empty()) {
        // With nothing to clear, only the status changes; no edit is committed.
        setStatus(viewModel, "imageEditor.status.noGuides");
        return;
    }
    ImageEditorEdit edit(viewModel);
    edit.document().guides.clear();
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.guidesClear")),
                L10n::string(QStringLiteral("imageEditor.status.guidesCleared")));
}

QString guidesSummary(const ImageEditorViewModel& viewModel)
{
    const std::vector<ImageEditorGuide>& guides = viewModel.document.get().guides;
    const auto vertical =
        std::ranges::count(guides, ImageEditorGuideOrientation::vertical, &ImageEditorGuide::orientation);
    // Whatever is not vertical counts as horizontal, so the two numbers add up to the length of
    // the list.
    const auto horizontal = std::ssize(guides) - vertical;
    return L10n::format(QStringLiteral("imageEditor.guides.summary"), qint64(vertical), qint64(horizontal));
}

std::vector<ImageEditorGuide> guidesScaledForImageResize(const ImageEditorViewModel& viewModel, double scaleX,
                                                         double scaleY, double newWidth, double newHeight)
{
    // A scale that is not a number would carry NaN into the document and
    // from there into the project file; such a guide goes to the origin.
    const auto bound = [](double side) { return std::isfinite(side) ? std::max(std::round(side), 0.0) : 0.0; };
    // The limits are whole and never negative: 99.6 becomes 100, while -5 or NaN becomes 0.
    const double widthBound = bound(newWidth);
    const double heightBound = bound(newHeight);
    std::vector<ImageEditorGuide> guides = viewModel.document.get().guides;
    for (ImageEditorGuide& guide : guides) {
        const bool vertical = guide.orientation == ImageEditorGuideOrientation::vertical;
        // A vertical guide at 33 with scaleX 0.5 gives 16.5, which rounds to 17.
        const double scaled = std::round((vertical ? scaleX : scaleY) * guide.position);
        const double placed = std::isnan(scaled) ? 0.0 : std::max(scaled, 0.0);
        // Caps guides at the far edge, and also brings an infinite result back into range. No
        // guide is lost here, unlike in guidesOffsetForCanvasChange.
        guide.position = std::min(vertical ? widthBound : heightBound, placed);
    }
    return guides;
}

std::vector<ImageEditorGuide> guidesOffsetForCanvasChange(const ImageEditorViewModel& viewModel, double dx, double dy,
                                                          double newWidth, double newHeight)
{
    std::vector<ImageEditorGuide> guides;
    // Taken by value, so the document's guide stays put while the copy keeps its id and
    // orientation.
    for (ImageEditorGuide guide : viewModel.document.get().guides) {
        const bool vertical = guide.orientation == ImageEditorGuideOrientation::vertical;
        // With dx = -20, a vertical guide at 50 moves to 30, while one at 15 would land on -5 and
        // is dropped. Guides exactly on 0 or on the far edge stay.
        const double shifted = guide.position + (vertical ? dx : dy);
        // Comparisons with NaN fail, so a non-finite shift drops the guide.
        if (!(shifted >= 0 && shifted <= (vertical ? newWidth : newHeight)) || !std::isfinite(shifted))
            continue;
        // Rounding follows the range test, so a guide shifted to -0.3 is dropped rather than
        // rounded to 0.
        guide.position = std::round(shifted);
        guides.push_back(guide);
    }
    return guides;
}

} // namespace nilt
