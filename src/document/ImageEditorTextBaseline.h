#pragma once

#include <optional>

namespace nilt {

struct ImageEditorLayer;

// How far below the top of a text layer's frame its first baseline sits, in
// the frame's units: the font's ascender below the text's point, kept on
// the layer image and scaled from its height to the frame's. Nothing for a
// layer that is not text.
[[nodiscard]] std::optional<double> textBaselineInFrame(const ImageEditorLayer& layer);

// The same from the parts, for callers that already hold them.
[[nodiscard]] double textBaselineInFrame(double ascenderBelowTop, double imageHeight, double frameHeight);

} // namespace nilt
