#pragma once

#include "app/BraskUpdater.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace nilt {

// The program's side of software update: creates and starts the updater
// once, answers the updater's question for the feed address, and runs the
// user's "Check for Updates" request. Nothing of it starts in a test run.
// Main thread only.
class BraskUpdateController : public QObject {
    Q_OBJECT
public:
    // `feedHost` gives the update service's host; by default the user
    // default under BraskUpdateConfiguration::feedHostKey. Tests give their
    // own, so they never read the user's settings or reach the network.
    explicit BraskUpdateController(std::function<QString()> feedHost = {});
    ~BraskUpdateController() override;

    // The one controller of the process.
    static BraskUpdateController& shared();

    // The updater, created (not started) on first use and kept.
    BraskUpdater& updaterController();
    bool hasUpdaterController() const { return updaterController_ != nullptr; }
    bool hasStarted() const { return hasStarted_; }

    void startIfNeeded();
    void checkForUpdates();

    // The updater's question for the feed's address; the updater itself is
    // not read.
    std::optional<QString> feedURLStringForUpdater(const BraskUpdater* updater) const;

    // The feed address on the configured host; none when no host is set or
    // the host does not make a valid address.
    std::optional<QUrl> feedURL() const;
    // The same for a given host (a plain host name, optionally ":port").
    static std::optional<QUrl> feedURL(const QString& host);

    // True when the environment holds XCTestConfigurationFilePath, whatever
    // its value (also empty).
    static bool isRunningUnitTests();

signals:
    // Every finished check, scheduled or asked for; views show it.
    void checkFinished(const nilt::BraskUpdateCheckResult& result);

private:
    std::function<QString()> feedHost_;
    std::unique_ptr<BraskUpdater> updaterController_;
    bool hasStarted_ = false;
};

} // namespace nilt
