#pragma once

#include "pixels/CoveragePathFill.h"

#include <cstdint>
#include <span>

// A shape's runs of one colour blended as they are, without a row laid
// from them.
namespace nilt::ImageEditorNormalBlendRuns {

using Run = CoveragePathFill::CoverageRows::Run;

// ImageEditorNormalBlendKernel::blendRow at full opacity, over the
// backdrop's columns [first, end), of a row that holds `runs` (each of one
// premultiplied pixel value, in the backdrop's byte order) and is clear
// between them: the same bytes. `backdrop` is the row's column 0, where the
// runs' column `-dx` lies.
void blendAtFullOpacity(uint8_t* backdrop, std::span<const Run> runs, int dx, int first, int end);

} // namespace nilt::ImageEditorNormalBlendRuns
