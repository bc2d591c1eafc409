#pragma once

namespace nilt {

struct ImageEditorShapeContent;

// Whether two shape contents look the same: the fill and stroke fields and
// the corners, numbers within 0.0001 where a control rounds them, the
// gradient centre and dash lengths exact. Kind and path are not looked at,
// so a restyle never counts as changing geometry.
[[nodiscard]] bool hasSameStyle(const ImageEditorShapeContent& a, const ImageEditorShapeContent& b);

} // namespace nilt
