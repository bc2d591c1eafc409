/*
 * Ties the updater to the program's settings. The updater is made on first use, started at most
 * once, and calls back for the feed address before each check, so a changed host setting takes
 * effect without a restart. The address is built here from a bare host name and optional port;
 * everything else in it is fixed.
 */
#include "app/BraskUpdateController.h"

#include "app/BraskUpdateConfiguration.h"
#include "platform/AppVersion.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QUrlQuery>

namespace nilt {

BraskUpdateController::BraskUpdateController(std::function<QString()> feedHost) : feedHost_(std::move(feedHost))
{
    if (!feedHost_) {
        feedHost_ = [] {
            return UserDefaults::standard().stringValue(BraskUpdateConfiguration::feedHostKey).value_or(QString());
        };
    }
}
BraskUpdateController::~BraskUpdateController() = default;

BraskUpdateController& BraskUpdateController::shared()
{
    // Never destroyed: it lives as long as the process, and must not outlive
    // the application object's network state in a static destructor.
    static BraskUpdateController* const controller = new BraskUpdateController;
    return *controller;
}

BraskUpdater& BraskUpdateController::updaterController()
{
    if (!updaterController_) {
        QString version = QCoreApplication::applicationVersion();
        if (version.isEmpty())
            version = AppVersion::current();
        // The callback reads updaterController_, which is still empty while the updater is being
        // constructed. The constructor only stores the callback, and by the first check the
        // pointer is set.
        updaterController_ = std::make_unique<BraskUpdater>(
            [this] { return feedURLStringForUpdater(updaterController_.get()); }, version);
        connect(updaterController_.get(), &BraskUpdater::checkFinished, this, &BraskUpdateController::checkFinished);
    }
    return *updaterController_;
}

void BraskUpdateController::startIfNeeded()
{
    if (hasStarted_ || isRunningUnitTests())
        return;
    updaterController().startUpdater();
    hasStarted_ = true;
}

void BraskUpdateController::checkForUpdates()
{
    if (isRunningUnitTests())
        return;
    // A user's request also begins the schedule if nothing has done so yet.
    startIfNeeded();
    updaterController().checkForUpdates();
}

std::optional<QString> BraskUpdateController::feedURLStringForUpdater(const BraskUpdater*) const
{
    const std::optional<QUrl> url = feedURL();
    if (!url)
        return std::nullopt;
    // Fully encoded, since the updater parses the text again in strict mode.
    return url->toString(QUrl::FullyEncoded);
}

std::optional<QUrl> BraskUpdateController::feedURL() const { return feedURL(feedHost_()); }

std::optional<QUrl> BraskUpdateController::feedURL(const QString& host)
{
    const QString trimmed = host.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // The setting names a host, nothing more: a scheme, path, query or user
    // part smuggled into it would change where the request goes.
    const QUrl authority(QStringLiteral("https://") + trimmed, QUrl::StrictMode);
    // The last comparison demands that the parsed authority reads back as the text entered, apart
    // from case: "Host:8443" becomes "host:8443" and passes, while "host/path" and "user@host"
    // already fail the tests before it.
    if (!authority.isValid() || authority.host().isEmpty() || !authority.userInfo().isEmpty()
        || !authority.path().isEmpty() || authority.hasQuery() || authority.hasFragment()
        || authority.authority() != trimmed.toLower())
        return std::nullopt;

    // Built afresh from the checked host and port, so no other piece of the setting reaches the
    // address. Port -1 is Qt's sign for none given.
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(authority.host());
    if (authority.port() != -1)
        url.setPort(authority.port());
    url.setPath(QStringLiteral("/api/v1/public/app-updates/appcast.xml"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("app_id"), BraskUpdateConfiguration::appID);
    query.addQueryItem(QStringLiteral("platform"), BraskUpdateConfiguration::platform);
    query.addQueryItem(QStringLiteral("channel"), BraskUpdateConfiguration::channel);
    url.setQuery(query);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

bool BraskUpdateController::isRunningUnitTests() { return qEnvironmentVariableIsSet("XCTestConfigurationFilePath"); }

} // namespace nilt
