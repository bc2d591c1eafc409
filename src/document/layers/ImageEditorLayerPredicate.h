#pragma once

#include <functional>

namespace nilt {

struct ImageEditorLayer;

// A test of one layer that a planner asks of the document it plans for
// (locked, visible in its hierarchy): the planners stay pure functions of the
// layer list and the caller decides against which document the test runs.
using ImageEditorLayerPredicate = std::function<bool(const ImageEditorLayer&)>;

} // namespace nilt
