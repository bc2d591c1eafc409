#pragma once

namespace nilt {

// Lets assistive technologies read and press the rail's painted tiles: each
// tile is an element of its own with the tool's name, its identifier
// ("image-editor-tool-" and the tool, as its user text), the value "selected" or "available"
// (the marquee tile: its shape), and a press action that picks the tool.
// The marquee tile holds one more element that opens its shape menu.
void installToolRailAccessibility();

} // namespace nilt
