#pragma once

#include <QString>

namespace nilt::ImageEditorExportScaleFormatter {

// A scale as the export controls show it: rounded to two decimals (halves
// away from zero), then "2", "1.5" or "0.25", with "." whatever the locale.
QString text(double value);

} // namespace nilt::ImageEditorExportScaleFormatter
