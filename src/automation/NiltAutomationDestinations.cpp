/*
 * Turns a path from a request into a clean absolute one and, for a file to be written, also checks
 * the extension and what already stands there, before any writing.
 */
#include "automation/NiltAutomationDestinations.h"

#include "automation/NiltAutomationFilePaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace nilt {

NiltAutomationResult<QString> automationAbsolutePath(const QString& path, const QString& subject)
{
    // A path such as ~/a.json counts as relative to Qt, so the expanded form is compared too: a
    // known home folder changes it and the path passes.
    const QString expanded = automationExpandedPath(path);
    // A relative path, "~unknown" among them, is what expansion leaves to
    // the working folder.
    if (QDir::isRelativePath(path) && expanded == QFileInfo(path).absoluteFilePath())
        return std::unexpected(
            NiltAutomationCallError::invalidArgument(subject + QStringLiteral(" needs an absolute path")));
    return QDir::cleanPath(expanded);
}

NiltAutomationResult<QString> automationDestinationPath(const QString& path, QLatin1String extension,
                                                        const QString& subject)
{
    const auto invalid = [&](const QString& text) {
        return std::unexpected(NiltAutomationCallError::invalidArgument(subject + u' ' + text));
    };
    NILT_TRY(absolute, automationAbsolutePath(path, subject));
    if (automationPathExtension(absolute) != extension)
        return invalid(QStringLiteral("writes only .%1 files").arg(extension));
    struct stat status {};
    // lstat looks at a link itself, where stat would follow it; when lstat fails, as for a file
    // that does not exist yet, the path is let through.
    if (::lstat(QFile::encodeName(absolute).constData(), &status) == 0 && !S_ISREG(status.st_mode))
        return invalid(QStringLiteral("destination must be a regular file"));
    return absolute;
}

} // namespace nilt
