/*
 * Keeps the list of recently opened files, newest first, as a JSON array of URLs in the user
 * defaults, and derives from it the list to show. The store notes or clears through its controller
 * and then refreshes, so its urls are always rebuilt from what the controller returns. Stored
 * entries and visible ones can differ, because missing files and duplicates are left out only when
 * the visible list is made.
 */
#include "app/NiltRecentDocuments.h"

#include "editor/state/ImageEditorDocumentLevelState.h"
#include "platform/JsonParsing.h"
#include "platform/UserDefaults.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <set>

namespace nilt {

namespace {

const QString recentDocumentsKey = QStringLiteral("nilt.recentDocumentURLs");

bool pathExists(const QString& path) { return QFileInfo::exists(path); }

} // namespace

namespace NiltRecentDocumentPolicy {

std::vector<QUrl> visibleURLs(const std::vector<QUrl>& urls, qint64 limit,
                              const std::function<bool(const QString& path)>& fileExists)
{
    std::vector<QUrl> visible;
    if (limit < 1)
        return visible;
    std::set<QString> seenPaths;
    for (const QUrl& url : urls) {
        // Tested before the file check, so no disk access is spent on entries past the limit.
        if (qint64(visible.size()) >= limit)
            break;
        if (!url.isLocalFile())
            continue;
        const QUrl standardized = standardizedFileURL(url);
        const QString path = standardized.toLocalFile();
        // Without a file check nothing is visible. Duplicates are judged by standardized path, and
        // the first one, being the newest, wins.
        if (!fileExists || !fileExists(path) || seenPaths.contains(path))
            continue;
        seenPaths.insert(path);
        visible.push_back(standardized);
    }
    return visible;
}

} // namespace NiltRecentDocumentPolicy

NiltUserDefaultsRecentDocumentController::NiltUserDefaultsRecentDocumentController(UserDefaults& defaults)
    : defaults_(defaults)
{}

std::vector<QUrl> NiltUserDefaultsRecentDocumentController::recentDocumentURLs() const
{
    std::vector<QUrl> urls;
    const std::optional<QByteArray> data = defaults_.data(recentDocumentsKey);
    if (!data)
        return urls;
    // Stored data that is not a JSON array reads as an empty list, and the next note overwrites
    // it.
    const QJsonDocument json = JsonParsing::parse(*data);
    if (!json.isArray())
        return urls;
    for (const QJsonValue& value : json.array()) {
        if (qint64(urls.size()) >= maximumCount)
            break;
        // Only absolute file URLs are kept; anything else in the stored
        // value was not written by us.
        const QUrl url(value.toString(), QUrl::StrictMode);
        if (url.isValid() && url.isLocalFile())
            urls.push_back(url);
    }
    return urls;
}

void NiltUserDefaultsRecentDocumentController::noteNewRecentDocumentURL(const QUrl& url)
{
    if (!url.isLocalFile())
        return;
    std::vector<QUrl> urls = recentDocumentURLs();
    // Removed before the insert so that reopening moves a file to the front: noting b in a, b, c
    // gives b, a, c, and the list does not grow.
    std::erase_if(urls, [&](const QUrl& kept) { return kept.toLocalFile() == url.toLocalFile(); });
    urls.insert(urls.begin(), url);
    if (qint64(urls.size()) > maximumCount)
        urls.resize(std::size_t(maximumCount));
    QJsonArray array;
    // Fully encoded, because the reader parses in strict mode and would drop a URL with raw spaces
    // or similar characters.
    for (const QUrl& kept : urls)
        array.append(kept.toString(QUrl::FullyEncoded));
    defaults_.setData(recentDocumentsKey, QJsonDocument(array).toJson(QJsonDocument::Compact));
}

void NiltUserDefaultsRecentDocumentController::clearRecentDocuments() { defaults_.remove(recentDocumentsKey); }

NiltRecentDocumentStore::NiltRecentDocumentStore(std::shared_ptr<NiltRecentDocumentControlling> controller,
                                                 FileExists fileExists)
    : controller_(std::move(controller)),
      fileExists_(std::move(fileExists))
{
    refresh();
}

NiltRecentDocumentStore& NiltRecentDocumentStore::shared()
{
    // Allocated and never deleted, so it remains usable while other statics are being destroyed at
    // exit.
    static NiltRecentDocumentStore* store = new NiltRecentDocumentStore(
        std::make_shared<NiltUserDefaultsRecentDocumentController>(UserDefaults::standard()), pathExists);
    return *store;
}

void NiltRecentDocumentStore::note(const QUrl& url)
{
    if (!url.isLocalFile() || !fileExists_ || !fileExists_(url.toLocalFile()))
        return;
    // Standardized first, since the controller compares plain paths and would otherwise keep two
    // spellings of one file.
    controller_->noteNewRecentDocumentURL(standardizedFileURL(url));
    refresh();
}

void NiltRecentDocumentStore::clear()
{
    controller_->clearRecentDocuments();
    refresh();
}

void NiltRecentDocumentStore::refresh()
{
    const qint64 maximum = controller_->maximumRecentDocumentCount();
    // A controller that reports zero or less gets the fallback; passing such a limit on would give
    // an empty list.
    const qint64 limit = maximum > 0 ? maximum : NiltRecentDocumentPolicy::fallbackMaximumCount;
    // Filtering does not touch the stored list, so a file on an unmounted drive can show again at
    // a refresh after it returns.
    urls = NiltRecentDocumentPolicy::visibleURLs(controller_->recentDocumentURLs(), limit, fileExists_);
}

} // namespace nilt
