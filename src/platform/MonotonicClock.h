#pragma once

namespace nilt {

// Seconds on a clock that only moves forward: the time of the editor's
// timed pointer effects (airbrush pulses, preview throttles, overlay
// animation phases). The wall clock can be set back or jump ahead while a
// stroke runs, which would turn a rest into dozens of pulses or none; this
// one cannot. Its origin is arbitrary (the first call), so its values are
// only compared with each other, never shown or stored.
namespace MonotonicClock {

[[nodiscard]] double seconds();

} // namespace MonotonicClock

} // namespace nilt
