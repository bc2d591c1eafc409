/*
 * Remembers, per view model, the box of rotated layers as a size, a centre and an angle, and gives
 * out its corners while the layers still match it. beginRotation fixes a start box; updateRotation
 * then works from that start, so it takes the whole angle since the start and must run after the
 * layers have their turned frames. Reading compares the recorded frames with the caller's and
 * shifts a copy, leaving the stored box as it was.
 */
#include "editor/layers/ImageEditorTurnedTransformBox.h"

#include "document/layers/ImageEditorLayerLookup.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/RectMath.h"

#include <QObject>
#include <QTransform>

#include <cmath>
#include <map>
#include <numbers>
#include <unordered_map>

namespace nilt {
namespace {

// Kept beside each view model rather than in it: the turned frame is only
// a drawing aid of the transform box, and the view model does not grow a
// member per feature. Main thread only, like the view model.
struct Kept {
    std::optional<ImageEditorTurnedTransformBox> box;
    // The frame the running (or last) rotation started from.
    std::optional<ImageEditorTurnedTransformBox> rotationStart;
};

std::unordered_map<const ImageEditorViewModel*, Kept>& boxes()
{
    static std::unordered_map<const ImageEditorViewModel*, Kept> kept;
    return kept;
}

Kept& keptEntry(const ImageEditorViewModel& viewModel)
{
    // The signal is connected only for a new entry, so there is one connection per entry. Without
    // the erase, a later view model at the same address would inherit this box.
    const auto [entry, added] = boxes().try_emplace(&viewModel);
    if (added)
        QObject::connect(&viewModel, &QObject::destroyed, [key = &viewModel] { boxes().erase(key); });
    return entry->second;
}

constexpr double visibleTurnDegrees = 0.01;

// The offset by which every frame of `current` moved from `recorded`, when
// the two name the same layers with the same sizes and all moved alike.
std::optional<QPointF> commonOffset(const std::map<QUuid, QRectF>& recorded, const std::map<QUuid, QRectF>& current)
{
    if (recorded.empty() || recorded.size() != current.size())
        return std::nullopt;
    std::optional<QPointF> offset;
    // Both maps are sorted by id, so walking them in step pairs equal layers. Frames at x 0 and 20
    // that are now at 5 and 25 give an offset of 5; at 5 and 26 they moved apart and nothing is
    // returned.
    for (auto r = recorded.begin(), c = current.begin(); r != recorded.end(); ++r, ++c) {
        if (r->first != c->first || r->second.size() != c->second.size())
            return std::nullopt;
        const QPointF delta = c->second.topLeft() - r->second.topLeft();
        if (offset && *offset != delta)
            return std::nullopt;
        offset = delta;
    }
    return offset;
}

std::optional<ImageEditorTurnedTransformBox> keptFor(const ImageEditorViewModel& viewModel,
                                                     const std::map<QUuid, QRectF>& frames)
{
    const auto found = boxes().find(&viewModel);
    if (found == boxes().end() || !found->second.box)
        return std::nullopt;
    const std::optional<QPointF> offset = commonOffset(found->second.box->frames, frames);
    if (!offset)
        return std::nullopt;
    ImageEditorTurnedTransformBox box = *found->second.box;
    box.center += *offset;
    box.frames = frames;
    return box;
}

} // namespace

QPolygonF ImageEditorTurnedTransformBox::outline() const
{
    // QTransform applies the later call first: the corners turn about the origin, then move to the
    // centre. For a 100 by 40 box centred on (200, 100) and turned 90 degrees, the top left goes
    // from (-50, -20) to (20, -50) and ends at (220, 50).
    QTransform turn;
    turn.translate(center.x(), center.y());
    turn.rotate(degrees);
    const QRectF upright(QPointF(-size.width() / 2, -size.height() / 2), size);
    return turn.map(QPolygonF{upright.topLeft(), upright.topRight(), upright.bottomRight(), upright.bottomLeft()});
}

ImageEditorTurnedTransformBox ImageEditorTurnedTransformBox::turnedBy(double turn, QPointF pivot) const
{
    // The same turn the layers get: y down, positive angles clockwise on screen.
    const double radians = turn * std::numbers::pi / 180;
    const QPointF c = center - pivot;
    ImageEditorTurnedTransformBox result = *this;
    result.center = QPointF(pivot.x() + c.x() * std::cos(radians) - c.y() * std::sin(radians),
                            pivot.y() + c.x() * std::sin(radians) + c.y() * std::cos(radians));
    result.degrees = degrees + turn;
    return result;
}

namespace ImageEditorTurnedTransformBoxes {

void beginRotation(const ImageEditorViewModel& viewModel, const std::map<QUuid, QRectF>& frames, const QRectF& bounds)
{
    // A second rotation continues the kept box: 30 degrees and then 15 show the first box at 45,
    // not a new box around the turned content.
    std::optional<ImageEditorTurnedTransformBox> start = keptFor(viewModel, frames);
    if (!start) {
        const QRectF upright = bounds.normalized();
        start = ImageEditorTurnedTransformBox{frames, upright.size(), upright.center(), 0};
    }
    keptEntry(viewModel).rotationStart = std::move(start);
}

void updateRotation(const ImageEditorViewModel& viewModel, double degrees, QPointF pivot)
{
    Kept& kept = keptEntry(viewModel);
    if (!kept.rotationStart)
        return;
    std::map<QUuid, QRectF> frames;
    const ImageEditorDocumentLayers& layers = viewModel.document.get().layers;
    for (const std::size_t index : indicesOfKeys(layers, kept.rotationStart->frames))
        frames.emplace(layers[index].id, RectMath::standardized(layers[index].frame));
    // Turned from the start and not from the last box, so calls with 10 and then 25 end at 25
    // degrees, and rounding does not build up.
    kept.box = kept.rotationStart->turnedBy(degrees, pivot);
    kept.box->frames = std::move(frames);
}

std::optional<QPolygonF> outline(const ImageEditorViewModel& viewModel, const std::map<QUuid, QRectF>& frames)
{
    const std::optional<ImageEditorTurnedTransformBox> box = keptFor(viewModel, frames);
    // Angles add up without wrapping, so the remainder is tested: 359.995 becomes -0.005 and gives
    // no outline. A NaN compares false with the threshold, hence the finite check.
    if (!box || !std::isfinite(box->degrees) || std::abs(std::remainder(box->degrees, 360.0)) < visibleTurnDegrees)
        return std::nullopt;
    return box->outline();
}

bool keepsTurnedFrameOf(const ImageEditorViewModel& viewModel, std::size_t count)
{
    const auto found = boxes().find(&viewModel);
    return found != boxes().end() && found->second.box && found->second.box->frames.size() == count;
}

} // namespace ImageEditorTurnedTransformBoxes
} // namespace nilt
