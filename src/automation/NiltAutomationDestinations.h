#pragma once

#include "automation/NiltAutomationCallError.h"

#include <QString>

namespace nilt {

// Paths in tool arguments name files the client chose; the program's
// working folder is never one of them. Each message starts with `subject`
// ("Theme token export").

// The path, cleaned, when it is absolute or starts with "~" or "~name" (a
// home folder, as automationExpandedPath reads it); relative paths are
// refused.
NiltAutomationResult<QString> automationAbsolutePath(const QString& path, const QString& subject);
// The file a tool writes: an absolute path as above, ending in `extension`
// (lower-case, no dot, any letter case in the path), where nothing but a
// regular file stands. A link, a folder or a device there is refused, not
// written through.
NiltAutomationResult<QString> automationDestinationPath(const QString& path, QLatin1String extension,
                                                        const QString& subject);

} // namespace nilt
