#include "platform/FontConfiguration.h"

#include <fontconfig/fontconfig.h>

namespace nilt::FontConfiguration {

bool loadNow() { return FcInit() == FcTrue && FcConfigGetCurrent() != nullptr; }

} // namespace nilt::FontConfiguration
