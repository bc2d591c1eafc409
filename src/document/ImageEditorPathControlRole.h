#pragma once

namespace nilt {

// Which point of an anchor an edit addresses. Never stored.
enum class ImageEditorPathControlRole {
    anchor,
    inHandle,
    outHandle,
};

} // namespace nilt
