/*
 * Asks the desktop's file manager over the session bus to show files, and opens the first file's
 * folder when there is no bus or the call comes back as an error.
 */
#include "platform/FileManagerReveal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QFileInfo>
#include <QStringList>

namespace nilt {
namespace {

void openContainingFolder(const QUrl& url)
{
    // A URL that is not a local file has no folder to open, so the fallback does nothing for it.
    if (url.isLocalFile())
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(url.toLocalFile()).absolutePath()));
}

} // namespace

void revealFilesInFileManager(const QList<QUrl>& urls)
{
    if (urls.isEmpty())
        return;
    QStringList uris;
    for (const QUrl& url : urls)
        uris.append(url.toString(QUrl::FullyEncoded));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openContainingFolder(urls.first());
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << uris << QString();
    // The watcher has no parent, so the handler deletes it. `first` is captured by value because
    // the handler runs after this function has returned.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), nullptr);
    const QUrl first = urls.first();
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [first](QDBusPendingCallWatcher* finished) {
        if (finished->isError())
            openContainingFolder(first);
        finished->deleteLater();
    });
}

} // namespace nilt
