/*
 * Works out where layers go when the box around them is moved or scaled, and writes changed layers
 * back to the document. scaledLayerFrames carries each start frame from the old box to the new and
 * returns only the frames that differ from the layers' present ones. replaceLayers writes a set of
 * layers at once, and fitOrFillRect scales a box to a target with one factor for both sides.
 */
#include "editor/layers/ImageEditorLayerFrameMapping.h"

#include "document/layers/ImageEditorLayerLookup.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/RectMath.h"

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

// Frames this close count as the same place: a drag that comes back near its
// start leaves the layers alone rather than redrawing them for nothing.
bool sameFrame(const QRectF& a, const QRectF& b)
{
    constexpr double tolerance = 0.01;
    return std::abs(a.left() - b.left()) <= tolerance && std::abs(a.top() - b.top()) <= tolerance
           && std::abs(a.width() - b.width()) <= tolerance && std::abs(a.height() - b.height()) <= tolerance;
}

} // namespace

std::map<QUuid, QRectF> scaledLayerFrames(const ImageEditorViewModel& viewModel,
                                          const std::map<QUuid, QRectF>& startFrames, const QRectF& from,
                                          const QRectF& to)
{
    constexpr double nothing = 0.1;
    // Negated comparisons, so a NaN size is refused along with one too small to divide by.
    if (!(from.width() > nothing) || !(from.height() > nothing))
        return {};
    const double sx = to.width() / from.width();
    const double sy = to.height() / from.height();
    if (!std::isfinite(sx) || !std::isfinite(sy))
        return {};
    std::map<QUuid, QRectF> frames;
    for (const ImageEditorLayer& layer : viewModel.document.get().layers) {
        const auto start = startFrames.find(layer.id);
        if (start == startFrames.end())
            continue;
        const QRectF& f = start->second;
        // From a box at 0, width 100 to one at 50, width 200, a layer at 20, width 30 goes to 90,
        // width 60. Sizes stop at 1, so a layer does not vanish or turn inside out.
        const QRectF mapped(to.left() + (f.left() - from.left()) * sx, to.top() + (f.top() - from.top()) * sy,
                            std::max(f.width() * sx, 1.0), std::max(f.height() * sy, 1.0));
        // One layer off the number line spoils the whole mapping: half a
        // transform would tear the arrangement apart.
        if (!RectMath::isFinite(mapped) || !std::isfinite(mapped.right()) || !std::isfinite(mapped.bottom()))
            return {};
        // Compared with the present frame, not the start: a layer dragged away and back still gets
        // its start frame returned.
        if (sameFrame(mapped, RectMath::standardized(layer.frame)))
            continue;
        frames.insert_or_assign(layer.id, mapped);
    }
    return frames;
}

void replaceLayers(ImageEditorViewModel& viewModel, const std::map<QUuid, ImageEditorLayer>& layers)
{
    if (layers.empty())
        return;
    // Changed in a copy and assigned once, so the view model's document sees one write for the
    // whole set.
    ImageEditorDocument document = viewModel.document.get();
    for (const std::size_t index : indicesOfKeys(document.layers, layers))
        document.layers.assign(index, layers.at(document.layers[index].id));
    viewModel.document = std::move(document);
}

QRectF fitOrFillRect(bool fill, const QRectF& bounds, const QRectF& target)
{
    const double rx = target.width() / std::max(bounds.width(), 1.0);
    const double ry = target.height() / std::max(bounds.height(), 1.0);
    // Bounds of 200 by 100 in a target of 100 by 100 give ratios 0.5 and 1. Fit takes 0.5 for 100
    // by 50; fill takes 1 for 200 by 100, reaching 50 past the target on the left and right.
    const double scale = fill ? std::max(rx, ry) : std::min(rx, ry);
    const double w = std::max(bounds.width() * scale, 1.0);
    const double h = std::max(bounds.height() * scale, 1.0);
    return QRectF(target.center().x() - w / 2, target.center().y() - h / 2, w, h);
}

} // namespace nilt
