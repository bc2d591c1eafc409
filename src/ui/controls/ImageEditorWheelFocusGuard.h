#pragma once

namespace nilt {

// Sliders, spin boxes and pop-up buttons take the mouse wheel only while
// they have the keyboard focus; otherwise the turn goes on to what holds
// them, so a panel scrolls under the pointer instead of its values changing.
// The wheel no longer gives them focus either. Installed once for the whole
// application; later calls do nothing.
void installWheelFocusGuard();

} // namespace nilt
