#pragma once

#include "document/ImageEditorAdjustment.h"
#include "document/adjustments/ImageEditorGradientFillContent.h"
#include "document/adjustments/ImageEditorPatternFillContent.h"
#include "document/adjustments/ImageEditorSolidColorFillContent.h"

namespace nilt {

// The ten cases of a layer kind, in the order of the alternatives of both
// the editor's kind and its file form: a case added to one is added to both.
enum class ImageEditorLayerKindCase {
    adjustment,
    filter,
    solidColorFill,
    patternFill,
    gradientFill,
    text,
    shape,
    smartObject,
    pixel,
    group
};

// The payloads that the editor and the file hold alike: the adjustment, the
// fills (their contents normalised on the way in and out) and the cases that
// carry nothing.
struct ImageEditorAdjustmentCase {
    ImageEditorAdjustment adjustment = ImageEditorAdjustment::brightness;
    double amount = 0;
    friend bool operator==(const ImageEditorAdjustmentCase&, const ImageEditorAdjustmentCase&) = default;
};
struct ImageEditorSolidColorFillCase {
    ImageEditorSolidColorFillContent content;
    friend bool operator==(const ImageEditorSolidColorFillCase&, const ImageEditorSolidColorFillCase&) = default;
};
struct ImageEditorPatternFillCase {
    ImageEditorPatternFillContent content;
    friend bool operator==(const ImageEditorPatternFillCase&, const ImageEditorPatternFillCase&) = default;
};
struct ImageEditorGradientFillCase {
    ImageEditorGradientFillContent content;
    friend bool operator==(const ImageEditorGradientFillCase&, const ImageEditorGradientFillCase&) = default;
};
struct ImageEditorPixelCase {
    friend bool operator==(const ImageEditorPixelCase&, const ImageEditorPixelCase&) = default;
};
struct ImageEditorGroupCase {
    friend bool operator==(const ImageEditorGroupCase&, const ImageEditorGroupCase&) = default;
};

} // namespace nilt
