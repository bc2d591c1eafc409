/*
 * Checks for a newer version and reports the result through checkFinished. A timer or the user
 * leads to check, which tests the address and sends the request; finish takes the answer, and
 * evaluate judges it without any network. When there is no usable address the signal is sent
 * before check returns, so a listener must be connected beforehand.
 */
#include "app/BraskUpdater.h"

#include "app/BraskUpdateConfiguration.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace nilt {

namespace {

constexpr int scheduledCheckIntervalMs = 24 * 60 * 60 * 1000;
constexpr int firstScheduledCheckDelayMs = 10 * 1000;
constexpr int transferTimeoutMs = 30 * 1000;

BraskUpdateCheckResult failure(QString reason, bool userInitiated)
{
    BraskUpdateCheckResult result;
    result.outcome = BraskUpdateCheckResult::Outcome::failed;
    result.userInitiated = userInitiated;
    result.reason = std::move(reason);
    return result;
}

} // namespace

BraskUpdater::BraskUpdater(std::function<std::optional<QString>()> feedURLString, QString currentVersion,
                           QObject* parent)
    : QObject(parent),
      feedURLString_(std::move(feedURLString)),
      currentVersion_(std::move(currentVersion))
{
    schedule_.setInterval(scheduledCheckIntervalMs);
    connect(&schedule_, &QTimer::timeout, this, [this] { check(false); });
}

BraskUpdater::~BraskUpdater()
{
    if (pending_)
        pending_->abort();
}

void BraskUpdater::startUpdater()
{
    if (started_)
        return;
    started_ = true;
    // The repeating timer first fires after a full day, so this single shot supplies the early
    // check.
    QTimer::singleShot(firstScheduledCheckDelayMs, this, [this] { check(false); });
    schedule_.start();
}

void BraskUpdater::checkForUpdates() { check(true); }

void BraskUpdater::check(bool userInitiated)
{
    // The address is asked for and tested before the look at pending_, so a request without a
    // usable one is answered at once even while another check runs.
    const std::optional<QString> address = feedURLString_ ? feedURLString_() : std::nullopt;
    if (!address) {
        BraskUpdateCheckResult result;
        result.outcome = BraskUpdateCheckResult::Outcome::notConfigured;
        result.userInitiated = userInitiated;
        emit checkFinished(result);
        return;
    }
    const QUrl url(*address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https")) {
        emit checkFinished(failure(QStringLiteral("the update feed address is not an https address"), userInitiated));
        return;
    }
    // One check at a time; a user request while a scheduled check runs is
    // answered when that check ends.
    if (pending_) {
        // The finished handler reads this property when the reply ends, so the one result is
        // marked as the user's.
        if (userInitiated)
            pending_->setProperty("userInitiated", true);
        return;
    }
    if (!network_)
        network_ = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    // Certificates are checked as Qt does by default; redirects may not
    // leave https.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(transferTimeoutMs);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QStringLiteral("Nilt/%1 (%2)").arg(currentVersion_, BraskUpdateConfiguration::platform));
    QNetworkReply* reply = network_->get(request);
    reply->setProperty("userInitiated", userInitiated);
    pending_ = reply;
    // Stops a too large answer while it is still arriving; the abort ends in finished with an
    // error and so is reported as a failed check.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > BraskUpdateFeed::maximumFeedByteCount)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this,
            [this, reply] { finish(reply, reply->property("userInitiated").toBool()); });
}

void BraskUpdater::finish(QNetworkReply* reply, bool userInitiated)
{
    reply->deleteLater();
    // Cleared before any signal is sent, so a slot can start the next check from within it. The
    // reply is deleted later because it is still emitting finished.
    pending_.clear();
    if (reply->error() != QNetworkReply::NoError) {
        emit checkFinished(failure(reply->errorString(), userInitiated));
        return;
    }
    // One byte past the limit is enough: 1,048,577 bytes exceed the 1,048,576 allowed, and
    // newestOffer refuses the feed instead of parsing a cut-off one.
    const QByteArray feed = reply->read(BraskUpdateFeed::maximumFeedByteCount + 1);
    emit checkFinished(evaluate(feed, currentVersion_, userInitiated));
}

BraskUpdateCheckResult BraskUpdater::evaluate(const QByteArray& feed, const QString& currentVersion, bool userInitiated)
{
    const auto newest = BraskUpdateFeed::newestOffer(feed, BraskUpdateConfiguration::platform);
    if (!newest)
        return failure(newest.error(), userInitiated);
    BraskUpdateCheckResult result;
    result.userInitiated = userInitiated;
    // A feed without a suitable offer, or with only the running version or older ones, counts as
    // up to date.
    if (*newest && BraskUpdateFeed::compareVersions((*newest)->version, currentVersion) > 0) {
        result.outcome = BraskUpdateCheckResult::Outcome::updateAvailable;
        result.offer = **newest;
    } else {
        result.outcome = BraskUpdateCheckResult::Outcome::upToDate;
    }
    return result;
}

} // namespace nilt
