#pragma once

namespace nilt {

// Which size field of the crop options bar is being edited.
enum class ImageEditorCropSizeDimension { width, height };

} // namespace nilt
