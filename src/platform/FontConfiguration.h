#pragma once

namespace nilt::FontConfiguration {

// Loads the system's font configuration now. Fontconfig loads it at the
// first font looked up and, refused memory there, goes on with none, so
// that the next lookup crashes inside it (a label measured as the window
// is built, a text layer's font). Made first, while memory allows, it stays
// for the run. False when it could not be had: no text could be drawn.
[[nodiscard]] bool loadNow();

} // namespace nilt::FontConfiguration
