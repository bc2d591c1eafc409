#pragma once

#include "app/BraskUpdateFeed.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace nilt {

// The answer of one check for updates.
struct BraskUpdateCheckResult {
    enum class Outcome { updateAvailable, upToDate, notConfigured, failed };
    Outcome outcome = Outcome::notConfigured;
    // The user asked for this check (the menu item) rather than the
    // scheduled background check.
    bool userInitiated = false;
    BraskUpdateOffer offer;
    QString reason;

    friend bool operator==(const BraskUpdateCheckResult&, const BraskUpdateCheckResult&) = default;
};

// Our stand-in for the update framework: it reads the feed over HTTPS and
// reports whether a newer version exists. It never downloads or runs
// anything. Main thread only.
class BraskUpdater : public QObject {
    Q_OBJECT
public:
    // `feedURLString` is asked for the feed's address before every check;
    // none means no check can be made. `currentVersion` is the running
    // program's version.
    BraskUpdater(std::function<std::optional<QString>()> feedURLString, QString currentVersion,
                 QObject* parent = nullptr);
    ~BraskUpdater() override;

    // Begins scheduled checks: one soon after start, then once a day.
    void startUpdater();
    bool isStarted() const { return started_; }
    void checkForUpdates();

    // What one feed answer means for a program of `currentVersion`.
    static BraskUpdateCheckResult evaluate(const QByteArray& feed, const QString& currentVersion, bool userInitiated);

signals:
    void checkFinished(const nilt::BraskUpdateCheckResult& result);

private:
    void check(bool userInitiated);
    void finish(QNetworkReply* reply, bool userInitiated);

    std::function<std::optional<QString>()> feedURLString_;
    QString currentVersion_;
    QNetworkAccessManager* network_ = nullptr;
    QPointer<QNetworkReply> pending_;
    QTimer schedule_;
    bool started_ = false;
};

} // namespace nilt
