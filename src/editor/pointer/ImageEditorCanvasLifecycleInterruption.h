#pragma once

namespace nilt {

// Why the canvas gave up what it had captured: the application or the
// window stopped being active, or the canvas left its window.
enum class ImageEditorCanvasLifecycleInterruption { applicationDeactivated, windowDeactivated, bridgeDetached };

} // namespace nilt
