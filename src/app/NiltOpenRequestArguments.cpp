/*
 * Turns command-line arguments into file URLs and checks URLs for being local and absolute;
 * whether the files exist is not looked at.
 */
#include "app/NiltOpenRequestArguments.h"

#include <QDir>

namespace nilt::NiltOpenRequestArguments {

bool isAcceptableFileURL(const QUrl& url)
{
    if (!url.isValid() || !url.isLocalFile())
        return false;
    const QString host = url.host();
    if (!host.isEmpty() && host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0)
        return false;
    // A relative path would be taken from the receiver's working folder.
    return QDir::isAbsolutePath(url.toLocalFile());
}

QList<QUrl> parse(const QStringList& arguments, const QString& workingDirectory)
{
    QList<QUrl> urls;
    const QDir base(workingDirectory);
    for (const QString& argument : arguments) {
        // An empty path would otherwise resolve to the working directory itself.
        if (argument.isEmpty())
            continue;
        if (argument.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
            const QUrl url(argument, QUrl::StrictMode);
            if (isAcceptableFileURL(url))
                urls.push_back(url);
            // A refused URL ends here too, so it is never retried as a relative path.
            continue;
        }
        // With /home/u as base, ../a.png becomes /home/a.png; an absolute path ignores the base.
        urls.push_back(QUrl::fromLocalFile(QDir::cleanPath(base.absoluteFilePath(argument))));
    }
    return urls;
}

} // namespace nilt::NiltOpenRequestArguments
