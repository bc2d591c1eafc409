#pragma once

#include "editor/pointer/ImageEditorSpacingGuide.h"

#include <QString>

class QLocale;

namespace nilt {

// The guide's length as its label shows it: the distance along the guide's
// axis rounded to one decimal (half away from zero), the decimal left out
// when it is 0 and written with the locale's separator otherwise; "0" for a
// length that is not finite.
QString distanceText(const ImageEditorSpacingGuide& guide, const QLocale& locale);

} // namespace nilt
