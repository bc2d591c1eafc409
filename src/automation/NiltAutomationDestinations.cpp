#include "automation/NiltAutomationDestinations.h"

#include "automation/NiltAutomationFilePaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace nilt {

NiltAutomationResult<QString> automationDestinationPath(const QString& path, QLatin1String extension,
                                                        const QString& subject)
{
    const auto invalid = [&](const QString& text) {
        return std::unexpected(NiltAutomationCallError::invalidArgument(subject + u' ' + text));
    };
    QString absolute = path;
    if (path.startsWith(QLatin1String("~/")))
        absolute = QDir::homePath() + path.mid(1);
    if (!QDir::isAbsolutePath(absolute))
        return invalid(QStringLiteral("needs an absolute path"));
    absolute = QDir::cleanPath(absolute);
    if (automationPathExtension(absolute) != extension)
        return invalid(QStringLiteral("writes only .%1 files").arg(extension));
    struct stat status {};
    if (::lstat(QFile::encodeName(absolute).constData(), &status) == 0 && !S_ISREG(status.st_mode))
        return invalid(QStringLiteral("destination must be a regular file"));
    return absolute;
}

} // namespace nilt
