#pragma once

#include "editor/Published.h"

#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

namespace nilt {

class UserDefaults;

// The system's list of recently opened and saved files, as the store reaches
// it. The list keeps its own order and de-duplication.
class NiltRecentDocumentControlling {
public:
    virtual ~NiltRecentDocumentControlling() = default;
    virtual std::vector<QUrl> recentDocumentURLs() const = 0;
    virtual qint64 maximumRecentDocumentCount() const = 0;
    virtual void noteNewRecentDocumentURL(const QUrl& url) = 0;
    virtual void clearRecentDocuments() = 0;
};

namespace NiltRecentDocumentPolicy {

// The limit when the list reports none.
inline constexpr qint64 fallbackMaximumCount = 10;

// The entries the Open Recent menu shows: existing files only, each in its
// standardised form, once (the first occurrence wins), at most `limit`.
std::vector<QUrl> visibleURLs(const std::vector<QUrl>& urls, qint64 limit,
                              const std::function<bool(const QString& path)>& fileExists);

} // namespace NiltRecentDocumentPolicy

// The recent-documents list kept in the user defaults (the freedesktop
// list is shared with every other program and has no notion of our
// limit): most recent first, one entry per path.
class NiltUserDefaultsRecentDocumentController final : public NiltRecentDocumentControlling {
public:
    static constexpr qint64 maximumCount = 10;

    explicit NiltUserDefaultsRecentDocumentController(UserDefaults& defaults);

    std::vector<QUrl> recentDocumentURLs() const override;
    qint64 maximumRecentDocumentCount() const override { return maximumCount; }
    void noteNewRecentDocumentURL(const QUrl& url) override;
    void clearRecentDocuments() override;

private:
    UserDefaults& defaults_;
};

// The one writer of the recent-documents list and the source of the Open
// Recent menu. Main thread only.
class NiltRecentDocumentStore : public ObservableObject {
    Q_OBJECT
public:
    using FileExists = std::function<bool(const QString& path)>;

    NiltRecentDocumentStore(std::shared_ptr<NiltRecentDocumentControlling> controller, FileExists fileExists);

    // The application's store over the user's list.
    static NiltRecentDocumentStore& shared();

    // What the menu lists, in the list's order.
    Published<std::vector<QUrl>> urls{this, 0};

    // Adds an opened or saved file; a URL that is not an existing file
    // changes nothing.
    void note(const QUrl& url);
    void clear();
    void refresh();

private:
    std::shared_ptr<NiltRecentDocumentControlling> controller_;
    FileExists fileExists_;
};

} // namespace nilt
