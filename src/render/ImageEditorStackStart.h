#pragma once

namespace nilt::ImageEditorNormalBlendKernel {

// What the backdrop pixels of a stack are before its first source: as they
// are, clear pixels (not read), or another image copied over clear (not read
// either: what copyOverClear of it writes).
enum class StackStart { backdrop, clear, copied };

} // namespace nilt::ImageEditorNormalBlendKernel
