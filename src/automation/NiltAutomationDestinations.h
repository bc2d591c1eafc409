#pragma once

#include "automation/NiltAutomationCallError.h"

#include <QString>

namespace nilt {

// The file a tool writes, as the client named it: an absolute path (a
// leading "~/" stands for the home folder; nothing is taken from the
// program's working folder), ending in `extension` (lower-case, no dot, any
// letter case in the path), where nothing but a regular file stands. A
// link, a folder or a device there is refused, not written through. Each
// message starts with `subject` ("Theme token export").
NiltAutomationResult<QString> automationDestinationPath(const QString& path, QLatin1String extension,
                                                        const QString& subject);

} // namespace nilt
