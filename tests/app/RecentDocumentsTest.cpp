/*
 * Exercises the recent-documents code at three levels: the filter that decides which URLs are
 * shown, the store that applies it to a list, and the list kept in the user defaults. The first
 * two run on an in-memory list and a path set standing in for the disk, so the /w files need not
 * exist. Only the last test touches real storage, an INI file in a temporary folder, because it
 * must show that entries outlive the objects that wrote them.
 */
#include "app/NiltRecentDocuments.h"
#include "platform/UserDefaults.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include <set>

namespace nilt {
namespace {

// Neither removes duplicates nor applies its maximum, so tidying seen through the store does not
// come from here. `noted` survives a clear and shows exactly which URLs were passed on.
class FakeRecentList final : public NiltRecentDocumentControlling {
public:
    std::vector<QUrl> urls;
    qint64 maximum = 10;
    std::vector<QUrl> noted;

    std::vector<QUrl> recentDocumentURLs() const override { return urls; }
    qint64 maximumRecentDocumentCount() const override { return maximum; }
    void noteNewRecentDocumentURL(const QUrl& url) override
    {
        noted.push_back(url);
        urls.insert(urls.begin(), url);
    }
    void clearRecentDocuments() override { urls.clear(); }
};

QUrl file(const QString& path) { return QUrl::fromLocalFile(path); }

struct RecentFixture {
    std::shared_ptr<FakeRecentList> list = std::make_shared<FakeRecentList>();
    std::set<QString> existing;
    // Captures `this`, so paths added to `existing` later are seen, but a copied fixture would go
    // on asking the original's set. Keep the fixture in place while a store uses it.
    NiltRecentDocumentStore::FileExists exists = [this](const QString& path) { return existing.contains(path); };
};

TEST(RecentDocuments, VisibleURLsAreExistingFilesOnceInStandardFormInListOrder)
{
    const std::set<QString> existing = {QStringLiteral("/w/a.png"), QStringLiteral("/w/b.png")};
    const auto exists = [&](const QString& path) { return existing.contains(path); };
    // In order: missing, so dropped; cleaned to /w/a.png and kept; not a file URL, so dropped;
    // kept; a second spelling of a.png, so dropped. The set holds only clean paths, so existence
    // has to be asked after cleaning.
    const std::vector<QUrl> urls = {
        file(QStringLiteral("/w/gone.png")),
        file(QStringLiteral("/w/sub/../a.png")),
        QUrl(QStringLiteral("https://example.test/a.png")),
        file(QStringLiteral("/w/b.png")),
        file(QStringLiteral("/w/./a.png")),
    };
    const std::vector<QUrl> expected = {file(QStringLiteral("/w/a.png")), file(QStringLiteral("/w/b.png"))};
    EXPECT_EQ(NiltRecentDocumentPolicy::visibleURLs(urls, 10, exists), expected);
    // The limit counts surviving entries, not inputs: the missing first URL does not use up the
    // single place.
    EXPECT_EQ(NiltRecentDocumentPolicy::visibleURLs(urls, 1, exists), std::vector<QUrl>{expected[0]});
    EXPECT_TRUE(NiltRecentDocumentPolicy::visibleURLs(urls, 0, exists).empty());
    EXPECT_TRUE(NiltRecentDocumentPolicy::visibleURLs(urls, -3, exists).empty());
}

TEST(RecentDocuments, TheListsMaximumLimitsTheMenuAndZeroMeansTen)
{
    // Twelve existing files are offered each time, so a maximum of 20 shows 12. The filter alone
    // returns nothing for 0 or -1; the store turns those into ten.
    for (const auto& [maximum, shown] : {std::pair<qint64, size_t>{0, 10}, {-1, 10}, {3, 3}, {20, 12}}) {
        RecentFixture f;
        f.list->maximum = maximum;
        for (int i = 0; i < 12; ++i) {
            const QString path = QStringLiteral("/w/%1.png").arg(i);
            f.existing.insert(path);
            f.list->urls.push_back(file(path));
        }
        NiltRecentDocumentStore store(f.list, f.exists);
        EXPECT_EQ(store.urls.get().size(), shown) << "maximum " << maximum;
    }
}

TEST(RecentDocuments, NoteAddsExistingFilesOnlyAndClearEmpties)
{
    RecentFixture f;
    // The noted path must exist as written; the list gets its standard form.
    f.existing = {QStringLiteral("/w/a.png"), QStringLiteral("/w/x/../a.png")};
    NiltRecentDocumentStore store(f.list, f.exists);
    EXPECT_TRUE(store.urls.get().empty());

    store.note(QUrl(QStringLiteral("https://example.test/a.png")));
    store.note(file(QStringLiteral("/w/missing.png")));
    // Looks at `noted`, since the visible list would hide both URLs even if they had been passed
    // on.
    EXPECT_TRUE(f.list->noted.empty());

    store.note(file(QStringLiteral("/w/x/../a.png")));
    ASSERT_EQ(f.list->noted.size(), 1u);
    EXPECT_EQ(f.list->noted[0], file(QStringLiteral("/w/a.png")));
    EXPECT_EQ(store.urls.get(), std::vector<QUrl>{file(QStringLiteral("/w/a.png"))});

    store.clear();
    EXPECT_TRUE(store.urls.get().empty());
    EXPECT_TRUE(f.list->urls.empty());
}

TEST(RecentDocuments, TheStoredListKeepsTheMostRecentFirstOncePerPathAndSurvivesARestart)
{
    QTemporaryDir dir;
    const QString settingsPath = dir.filePath(QStringLiteral("defaults.ini"));
    {
        UserDefaults defaults(std::make_unique<QSettings>(settingsPath, QSettings::IniFormat));
        NiltUserDefaultsRecentDocumentController list(defaults);
        // Noting 0 to 11 and then 5 again gives 5, 11, 10, 9, 8, 7, 6, 4, 3, 2: the repeat moves
        // to the front, and 1 and 0 fall off the end.
        for (int i = 0; i < 12; ++i)
            list.noteNewRecentDocumentURL(file(QStringLiteral("/w/%1.png").arg(i)));
        list.noteNewRecentDocumentURL(file(QStringLiteral("/w/5.png")));
        list.noteNewRecentDocumentURL(QUrl(QStringLiteral("https://example.test/x.png")));
        ASSERT_TRUE(defaults.sync());
    }
    // The first defaults object is gone by now, so what is read here comes from the file.
    UserDefaults defaults(std::make_unique<QSettings>(settingsPath, QSettings::IniFormat));
    NiltUserDefaultsRecentDocumentController list(defaults);
    const std::vector<QUrl> urls = list.recentDocumentURLs();
    ASSERT_EQ(qint64(urls.size()), NiltUserDefaultsRecentDocumentController::maximumCount);
    EXPECT_EQ(urls[0], file(QStringLiteral("/w/5.png")));
    EXPECT_EQ(urls[1], file(QStringLiteral("/w/11.png")));
    EXPECT_EQ(urls.back(), file(QStringLiteral("/w/2.png")));

    // A hand-edited value is read defensively.
    defaults.setData(QStringLiteral("nilt.recentDocumentURLs"),
                     QByteArray("[\"https://a.test\", 7, \"file:///w/ok.png\"]"));
    EXPECT_EQ(list.recentDocumentURLs(), std::vector<QUrl>{file(QStringLiteral("/w/ok.png"))});
    defaults.setData(QStringLiteral("nilt.recentDocumentURLs"), QByteArray("{not json"));
    EXPECT_TRUE(list.recentDocumentURLs().empty());

    list.clearRecentDocuments();
    EXPECT_TRUE(list.recentDocumentURLs().empty());
}

} // namespace
} // namespace nilt
