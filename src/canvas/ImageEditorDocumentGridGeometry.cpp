#include "canvas/ImageEditorDocumentGridGeometry.h"

#include <algorithm>
#include <cmath>

namespace nilt::ImageEditorDocumentGridGeometry {

double step(double gridSpacing)
{
    if (!(gridSpacing < 512))
        return 512;
    return std::max(gridSpacing, 4.0);
}

std::vector<Line> lines(double length, double step)
{
    std::vector<Line> result;
    if (!(step > 0) || std::isnan(length))
        return result;
    const double last = length > 0 ? std::ceil(length / step) : 0;
    // A canvas side is at most tens of thousands of pixels; the cap only
    // guards against an absurd document.
    const auto count = static_cast<long long>(std::min(last, 1.0e6));
    result.reserve(std::size_t(count) + 1);
    for (long long i = 0; i <= count; ++i)
        result.push_back({std::min(double(i) * step, std::max(length, 0.0)), i % 4 == 0});
    return result;
}

} // namespace nilt::ImageEditorDocumentGridGeometry
