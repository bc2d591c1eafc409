#pragma once

#include "document/ImageEditorStrokeCap.h"
#include "document/ImageEditorStrokeDecoration.h"
#include "document/ImageEditorStrokeJoin.h"
#include "document/styles/ImageEditorStrokePosition.h"

#include <QString>

#include <optional>

namespace nilt {

// Titles of the stroke vocabularies in the shape style controls.
QString title(ImageEditorStrokeCap cap);
QString title(ImageEditorStrokeDecoration decoration);
QString title(ImageEditorStrokeJoin join);

// The stroke position of an imported design's alignment word, compared in
// upper case; absent and unknown words give `inside`.
ImageEditorStrokePosition strokePositionFromAlignmentName(const std::optional<QString>& alignmentName);

} // namespace nilt
