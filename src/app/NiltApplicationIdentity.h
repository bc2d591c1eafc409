#pragma once

namespace nilt::NiltApplicationIdentity {

// Names the running application (name, organisation, desktop entry) and
// gives it the build's version, so that About, `nilt --version` and the
// settings folder all agree. Call once, right after the application object
// is made.
void configure();

} // namespace nilt::NiltApplicationIdentity
