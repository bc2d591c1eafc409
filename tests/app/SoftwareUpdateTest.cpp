// The update feed address, the feed's reading, and when the updater starts.
#include "app/BraskUpdateController.h"
#include "app/BraskUpdateFeed.h"
#include "app/BraskUpdater.h"

#include <QSignalSpy>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace nilt {
namespace {

// Sets or clears the test-run marker for one test.
class TestRunMarker {
public:
    // The old value is saved before the body changes the variable. Unset and set-but-empty are
    // kept apart, because an empty marker still counts as a test run. The environment belongs to
    // the whole process, so the change reaches all code that runs while this object lives.
    explicit TestRunMarker(std::optional<QByteArray> value)
        : saved_(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt)
    {
        value ? qputenv(name, *value) : qunsetenv(name);
    }
    // A variable that was unset before is removed again, not left behind empty, since an empty one
    // would still mark a test run.
    ~TestRunMarker() { saved_ ? qputenv(name, *saved_) : qunsetenv(name); }

private:
    static constexpr const char* name = "XCTestConfigurationFilePath";
    std::optional<QByteArray> saved_;
};

TEST(BraskUpdateController, FeedAddressCarriesThePathAndThreeQueryItemsInOrder)
{
    const std::optional<QUrl> url = BraskUpdateController::feedURL(QStringLiteral("updates.example.com"));
    ASSERT_TRUE(url);
    EXPECT_EQ(url->scheme(), "https");
    EXPECT_EQ(url->host(), "updates.example.com");
    EXPECT_EQ(url->path(), "/api/v1/public/app-updates/appcast.xml");
    const auto items = QUrlQuery(*url).queryItems();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0], (std::pair<QString, QString>{"app_id", "nilt"}));
    EXPECT_EQ(items[1], (std::pair<QString, QString>{"platform", "linux"}));
    EXPECT_EQ(items[2], (std::pair<QString, QString>{"channel", "stable"}));
    // Compares the whole query as text too, which pins the order and the encoding as well as the
    // parsed items.
    EXPECT_EQ(url->query(), "app_id=nilt&platform=linux&channel=stable");
    // A numeric port is accepted as part of the host setting; the next test refuses one that is
    // not a number.
    EXPECT_EQ(BraskUpdateController::feedURL(QStringLiteral("updates.example.com:8443"))->port(), 8443);
}

TEST(BraskUpdateController, HostSettingMustBeAPlainHost)
{
    // Apart from the blank, spaced and bad-port entries, each carries a URL part beyond the host:
    // a scheme, path, user, query or fragment. Pasted into the address, such a part could change
    // where the request goes, so the whole setting is refused rather than trimmed.
    for (const char* host : {"", "  ", "http://evil.example", "evil.example/path", "user@evil.example",
                             "evil.example?x=1", "evil.example#f", "bad host", "evil.example:notaport"})
        EXPECT_EQ(BraskUpdateController::feedURL(QString::fromLatin1(host)), std::nullopt) << host;

    BraskUpdateController controller([] { return QString(); });
    EXPECT_EQ(controller.feedURLStringForUpdater(nullptr), std::nullopt);
    BraskUpdateController configured([] { return QStringLiteral("updates.example.com"); });
    EXPECT_EQ(
        configured.feedURLStringForUpdater(nullptr),
        "https://updates.example.com/api/v1/public/app-updates/appcast.xml?app_id=nilt&platform=linux&channel=stable");
}

TEST(BraskUpdateController, NothingStartsInATestRunEvenWithAnEmptyMarker)
{
    // Sets the variable to an empty value, which differs from the `std::nullopt` that removes it
    // in the next test.
    const TestRunMarker marker{QByteArray()};
    EXPECT_TRUE(BraskUpdateController::isRunningUnitTests());
    BraskUpdateController controller([] { return QString(); });
    QSignalSpy finished(&controller, &BraskUpdateController::checkFinished);
    controller.startIfNeeded();
    // Even a check asked for directly creates no updater and sends no result while the marker is
    // set.
    controller.checkForUpdates();
    EXPECT_FALSE(controller.hasUpdaterController());
    EXPECT_FALSE(controller.hasStarted());
    EXPECT_EQ(finished.count(), 0);
}

TEST(BraskUpdateController, StartsOnceAndTheMenuCheckStartsFirst)
{
    // Without this the controller would refuse to start whenever the test run itself carries the
    // marker.
    const TestRunMarker marker{std::nullopt};
    EXPECT_FALSE(BraskUpdateController::isRunningUnitTests());
    {
        BraskUpdateController controller([] { return QString(); });
        controller.startIfNeeded();
        BraskUpdater* updater = &controller.updaterController();
        EXPECT_TRUE(controller.hasStarted());
        EXPECT_TRUE(updater->isStarted());
        controller.startIfNeeded();
        // The same address shows that the second start kept the existing updater instead of
        // building another.
        EXPECT_EQ(&controller.updaterController(), updater);
    }
    // Without a host nothing goes to the network: the check answers at once.
    BraskUpdateController controller([] { return QString(); });
    QSignalSpy finished(&controller, &BraskUpdateController::checkFinished);
    // Nothing called startIfNeeded() on this controller, so the check has to start the updater
    // itself. The signal is counted without running the event loop, so the answer must come inside
    // this call.
    controller.checkForUpdates();
    EXPECT_TRUE(controller.hasStarted());
    ASSERT_EQ(finished.count(), 1);
    const auto result = finished.at(0).at(0).value<BraskUpdateCheckResult>();
    EXPECT_EQ(result.outcome, BraskUpdateCheckResult::Outcome::notConfigured);
    EXPECT_TRUE(result.userInitiated);
}

// The highest version is for macOS and must be passed over. The second item gives its version as
// an element, the third as an attribute of the enclosure. The third also names no system, so it is
// open to Linux, and its link is not https.
const QByteArray appcast = R"(<?xml version="1.0" encoding="utf-8"?>
<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle">
<channel>
  <title>Nilt</title><link>https://example.com/channel</link>
  <item>
    <title>3.0 for the other system</title>
    <sparkle:shortVersionString>3.0.0</sparkle:shortVersionString>
    <link>https://example.com/mac</link>
    <enclosure url="https://example.com/3.0.dmg" sparkle:os="macos" />
  </item>
  <item>
    <title>2.13</title>
    <sparkle:version>2130</sparkle:version>
    <sparkle:shortVersionString>2.13.0</sparkle:shortVersionString>
    <link>https://example.com/nilt/2.13</link>
    <enclosure url="https://example.com/2.13.tar.gz" sparkle:os="linux" />
  </item>
  <item>
    <title>2.12.5</title>
    <link>javascript:alert(1)</link>
    <enclosure url="http://example.com/2.12.5.tar.gz" sparkle:shortVersionString="2.12.5" />
  </item>
</channel></rss>)";

TEST(BraskUpdateFeed, NewestOfferSkipsOtherSystemsAndKeepsOnlyHttpsLinks)
{
    const auto offer = BraskUpdateFeed::newestOffer(appcast, QStringLiteral("linux"));
    ASSERT_TRUE(offer.has_value());
    // The outer optional says whether the feed could be read, the inner one whether it held an
    // offer.
    ASSERT_TRUE(offer->has_value());
    EXPECT_EQ(**offer, (BraskUpdateOffer{"2.13.0", QUrl("https://example.com/nilt/2.13")}));

    QByteArray unsafe = appcast;
    // Only the short version string contains 2.13.0, so the second item drops to 1.0 and 2.12.5
    // becomes the newest for Linux. It is still offered, but with an empty link.
    unsafe.replace("2.13.0", "1.0");
    const auto onlyUnsafe = BraskUpdateFeed::newestOffer(unsafe, QStringLiteral("linux"));
    ASSERT_TRUE(onlyUnsafe && *onlyUnsafe);
    EXPECT_EQ((*onlyUnsafe)->version, "2.12.5");
    EXPECT_TRUE((*onlyUnsafe)->link.isEmpty());
}

TEST(BraskUpdateFeed, BrokenOrHugeFeedsAreErrors)
{
    EXPECT_FALSE(BraskUpdateFeed::newestOffer("<rss><channel><item>", QStringLiteral("linux")).has_value());
    EXPECT_FALSE(
        BraskUpdateFeed::newestOffer(QByteArray(BraskUpdateFeed::maximumFeedByteCount + 1, ' '), "linux").has_value());
    // A well-formed feed without items is a successful reading with no offer, unlike the two
    // errors above.
    const auto empty = BraskUpdateFeed::newestOffer("<rss><channel/></rss>", QStringLiteral("linux"));
    ASSERT_TRUE(empty.has_value());
    EXPECT_FALSE(empty->has_value());
}

TEST(BraskUpdateFeed, VersionOrder)
{
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    // Parts compare as numbers, so 2.10 is above 2.9 and rc2 below rc10. A missing part counts as
    // zero, making 2.12.0 equal to 2.12, and a release is above its own candidates. The
    // twenty-digit number does not fit in 64 bits and must still rank above 1.
    const Case cases[] = {
        {"2.10", "2.9", 1},  {"2.12.0", "2.12", 0}, {"2.12.0", "2.12.0-rc1801", 1},   {"2.12.0-rc2", "2.12.0-rc10", -1},
        {"3", "2.99.99", 1}, {"1.0", "1.0.1", -1},  {"99999999999999999999", "1", 1},
    };
    for (const Case& c : cases) {
        const int got = BraskUpdateFeed::compareVersions(QString::fromLatin1(c.a), QString::fromLatin1(c.b));
        // Reduces the result to -1, 0 or 1, so compareVersions may return any number of the right
        // sign.
        EXPECT_EQ((got > 0) - (got < 0), c.sign) << c.a << " vs " << c.b;
    }
}

TEST(BraskUpdater, EvaluatesTheFeedAgainstTheRunningVersion)
{
    using Outcome = BraskUpdateCheckResult::Outcome;
    EXPECT_EQ(BraskUpdater::evaluate(appcast, "2.12.0-rc1801", false).outcome, Outcome::updateAvailable);
    EXPECT_EQ(BraskUpdater::evaluate(appcast, "2.13.0", true).outcome, Outcome::upToDate);
    // A running version newer than the best offer, here 4.0 against 2.13.0, counts as up to date
    // and is never offered a downgrade.
    EXPECT_EQ(BraskUpdater::evaluate(appcast, "4.0", false).outcome, Outcome::upToDate);
    const auto broken = BraskUpdater::evaluate("<rss", "1.0", true);
    EXPECT_EQ(broken.outcome, Outcome::failed);
    EXPECT_FALSE(broken.reason.isEmpty());
}

TEST(BraskUpdater, RefusesAFeedAddressThatIsNotHttps)
{
    BraskUpdater updater([] { return std::optional<QString>(QStringLiteral("http://example.com/feed")); }, "1.0");
    QSignalSpy finished(&updater, &BraskUpdater::checkFinished);
    updater.checkForUpdates();
    // Counted straight after the call with no event loop between, so the refusal is immediate. An
    // address that is present but not https gives `failed`, while a missing host gives
    // `notConfigured`.
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).value<BraskUpdateCheckResult>().outcome, BraskUpdateCheckResult::Outcome::failed);
}

} // namespace
} // namespace nilt
