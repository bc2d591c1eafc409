#include "workspace/ImageEditorDarkPanelLabelGeometry.h"

#include <algorithm>
#include <cmath>

namespace nilt::ImageEditorDarkPanelLabelGeometry {

QSizeF intrinsicSize(QSizeF measuredText)
{
    return {std::ceil(measuredText.width()), std::max(std::ceil(measuredText.height()), minimumHeight)};
}

double textTop(double boundsHeight, double textHeight)
{
    const double top = (boundsHeight - textHeight) * 0.5;
    // A NaN height falls back to the top as well.
    return top > 0 ? top : 0;
}

} // namespace nilt::ImageEditorDarkPanelLabelGeometry
