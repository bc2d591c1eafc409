#include "pointer/NiltVisiblePixelProbe.h"

#include "document/ImageEditorLayer.h"
#include "platform/RectMath.h"
#include "platform/PlatformImage.h"
#include "render/ImageEditorLayerRendering.h"

#include <QImage>

#include <cmath>
#include <deque>

namespace nilt {
namespace {

constexpr std::size_t maximumProbeCount = 48;
constexpr qint64 maximumProbeBytes = 32 * 1024 * 1024;

struct Probe {
    ImageEditorLayer layer;
    QSizeF pointSize;
    // The masked content in the working format. A plain layer's content is
    // its own bitmap, shared rather than copied; only content made for the
    // probe (masked, filtered, rendered) counts against the memory cap.
    QImage bitmap;
    qint64 ownedBytes = 0;
};

std::deque<Probe>& probes()
{
    static std::deque<Probe> cache; // most recently used first
    return cache;
}

qint64 cachedBytes()
{
    qint64 total = 0;
    for (const Probe& probe : probes())
        total += probe.ownedBytes;
    return total;
}

Probe makeProbe(const ImageEditorLayer& layer)
{
    const PlatformImage content = maskedContentImage(layer);
    Probe probe{layer, content.size, {}, 0};
    if (!content.hasBitmap() || content.bitmap.width() < 1 || content.bitmap.height() < 1)
        return probe;
    probe.bitmap = toWorkingFormat(content.bitmap);
    if (probe.bitmap.cacheKey() != layer.image.bitmap.cacheKey())
        probe.ownedBytes = probe.bitmap.sizeInBytes();
    return probe;
}

const Probe& probeFor(const ImageEditorLayer& layer)
{
    auto& cache = probes();
    for (auto it = cache.begin(); it != cache.end(); ++it) {
        if (it->layer.id == layer.id && it->layer == layer) {
            if (it != cache.begin()) {
                Probe hit = std::move(*it);
                cache.erase(it);
                cache.push_front(std::move(hit));
            }
            return cache.front();
        }
    }
    cache.push_front(makeProbe(layer));
    while (cache.size() > 1 && (cache.size() > maximumProbeCount || cachedBytes() > maximumProbeBytes))
        cache.pop_back();
    return cache.front();
}

} // namespace

bool hasVisibleContentAtPoint(const ImageEditorLayer& layer, QPointF point)
{
    if (layer.isAdjustmentLayer() || layer.isFilterLayer())
        return false;
    if (!(layer.opacity > 0.001) || !(layer.fillOpacity > 0.001))
        return false;
    const QRectF frame = RectMath::standardized(layer.frame);
    if (!(frame.width() > 0.1) || !(frame.height() > 0.1) || !RectMath::contains(frame, point))
        return false;
    const Probe& probe = probeFor(layer);
    if (probe.bitmap.isNull() || !(probe.pointSize.width() > 0) || !(probe.pointSize.height() > 0))
        return false;
    const double x = (point.x() - frame.x()) / frame.width() * probe.pointSize.width();
    const double y = (point.y() - frame.y()) / frame.height() * probe.pointSize.height();
    const auto cell = [](double value, double pointSide, int pixels) {
        const double index = std::floor(pixels * value / pointSide);
        return int(std::clamp(index, 0.0, double(pixels - 1)));
    };
    const int column = cell(x, probe.pointSize.width(), probe.bitmap.width());
    const int row = cell(y, probe.pointSize.height(), probe.bitmap.height());
    return probe.bitmap.constScanLine(row)[column * 4 + 3] >= 9;
}

void clearVisiblePixelProbeCache()
{
    probes().clear();
}

} // namespace nilt
