#pragma once

namespace nilt {

// Seconds on a clock that only moves forward, from an arbitrary start in
// this process. Timings that must not jump when the wall clock is set
// (airbrush pulses and their build-up) read this one.
double monotonicSeconds();

} // namespace nilt
