#include "editor/work/ImageEditorBackgroundWork.h"

#include "editor/ImageEditorMemoryShortage.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/work/ImageEditorLayerTurnLanding.h"
#include "editor/work/ImageEditorWorkerPools.h"
#include "platform/L10n.h"
#include "platform/OutOfMemory.h"
#include "platform/WorkerPriority.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFutureWatcher>
#include <QObject>
#include <QPromise>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <utility>
#include <vector>

namespace nilt::ImageEditorBackgroundWork {
namespace {

QString busyText(const QString& status) { return L10n::format(QStringLiteral("imageEditor.status.workBusy"), status); }

// A run's work, done once: by the pool thread that comes to it, or else by
// whoever waits for it, on the waiting thread. A pool whose new thread
// fails to start (the process short of memory) never runs the task it gave
// that thread, so a wait must never count on the pool alone.
//
// The work goes once it has run, and its finishing step is held here alone
// for the landing to take: a copy left behind (in a future's results, or in
// a task still queued) would share the bitmaps they hold, and the next edit
// that writes one in place would copy a whole layer.
struct ClaimedWork {
    Work work;
    Finish finish;
    QPromise<void> promise;
    std::atomic<bool> claimed{false};

    void runOnce()
    {
        if (claimed.exchange(true))
            return;
        promise.start();
        try {
            finish = work();
            work = {};
        } catch (...) {
            // Work refused memory stays, to run again once the history has
            // made room for it; no copy of it is kept meanwhile, which would
            // share the bitmaps it writes in place.
            if (!OutOfMemory::is(std::current_exception()))
                work = {};
            // Telling the watcher may be refused memory in turn; the
            // future holds the failure all the same, and the landing
            // that waits for it reads it there.
            try {
                promise.setException(std::current_exception());
            } catch (...) {}
        }
        try {
            promise.finish();
        } catch (...) {}
    }
};

using Waiter = std::function<void(Outcome)>;

class Run;
// The run whose finishing step runs now, on the window's thread.
Run* runLandingNow = nullptr;

// One run at a time of one kind: work that edits the document, or work that
// only reads it and reports an outcome.
class Run {
public:
    Run(ImageEditorViewModel& viewModel, QObject& owner, Landing kind) : viewModel_(viewModel), kind_(kind)
    {
        QObject::connect(&watcher_, &QFutureWatcher<void>::finished, &owner, [this] {
            if (running_)
                land();
        });
    }

    // The other kind's run, whose status the line goes back to when this
    // one ends while that one still runs.
    const Run* other = nullptr;

    bool isRunning() const { return running_; }
    bool givesWay() const { return running_ && landing_ == Landing::givesWay; }
    bool runsInBackground() const { return runsInBackground_; }
    const QString& status() const { return status_; }
    std::uint64_t startedAs() const { return startedAs_; }
    ImageEditorViewModel& viewModel() const { return viewModel_; }
    void runAgainOnceRoomIsMade(Work again) { again_ = std::move(again); }

    void whenLanded(Waiter then)
    {
        if (running_)
            idleWaiters_.push_back(std::move(then));
        else
            then(Outcome::landed);
    }
    std::vector<Waiter> takeWaiters() { return std::exchange(idleWaiters_, {}); }

    void finishRunning()
    {
        // A run tried again once the history made room for it is waited for
        // too.
        while (running_) {
            if (runsInBackground_)
                waitForWork();
            land();
        }
    }

    void start(const QString& status, Work work, Landing landing, bool inBackground, std::uint64_t startedAs)
    {
        // Memory refused before the work is under way (a status, the
        // subscription, the work's own holder) or by work run at once leaves
        // no run behind: one marked as running with no worker to land it held
        // the document still for ever, and whoever waited for its landing (a
        // script's call) was never answered. The caller hears the shortage.
        try {
            begin(status, std::move(work), landing, inBackground, startedAs);
        } catch (...) {
            if (running_ && !(claimed_ && claimed_->claimed.load()))
                abandon();
            throw;
        }
    }

    // Runs the work here unless a pool thread has begun it, then waits for
    // it to end. Work that gives way is landed by whatever comes next, often
    // within the turn it started in: its pool thread is given a moment to
    // take it up, so that what it makes (a layer's fresh pages) is made
    // there rather than by the window's thread.
    void waitForWork()
    {
        if (landing_ == Landing::givesWay) {
            QDeadlineTimer taken(takingUpMs);
            while (!claimed_->claimed.load() && !taken.hasExpired())
                QThread::usleep(200);
        }
        claimed_->runOnce();
        watcher_.waitForFinished();
    }

private:
    static constexpr int takingUpMs = 50;
    static constexpr std::size_t waitersKeptRoomFor = 4;

    void abandon() noexcept
    {
        running_ = false;
        claimed_.reset();
        finished_ = {};
        subscription_.reset();
        writes_ = 0;
    }

    void begin(const QString& status, Work work, Landing landing, bool inBackground, std::uint64_t startedAs)
    {
        // Room for the waiters a run has (its caller's, a script's call's,
        // a wait for idleness): a wait registered once the work is under way
        // then costs no memory, so it is not refused with the work going on.
        idleWaiters_.reserve(idleWaiters_.size() + waitersKeptRoomFor);
        running_ = true;
        landing_ = landing;
        startedAs_ = startedAs;
        runsInBackground_ = inBackground;
        // Work that reports its outcome lands whatever was written meanwhile.
        if (kind_ != Landing::reportsOutcome) {
            subscription_ = viewModel_.document.subscribe([this](const ImageEditorDocument&) { ++writes_; });
            writes_ = 0; // the subscription's first call is the current value
        }
        status_ = status;
        setStatusText(viewModel_, status);
        if (!runsInBackground_) {
            finished_ = std::exchange(work, {})();
            land();
            return;
        }
        claimed_ = std::make_shared<ClaimedWork>();
        claimed_->work = std::move(work);
        watcher_.setFuture(claimed_->promise.future());
        try {
            (void)OutOfMemory::run(ImageEditorWorkerPools::documentWork(),
                                   WorkerPriority::lowering([claimed = claimed_] { claimed->runOnce(); }));
        } catch (const std::bad_alloc&) {
            claimed_->runOnce();
        }
    }

    void land()
    {
        Finish finish;
        bool threw = false;
        bool shortOfMemory = false;
        if (runsInBackground_) {
            // What the work threw ends the run as a failure here, on the
            // window's thread, rather than through the event loop; memory
            // refused on the worker says so.
            try {
                watcher_.waitForFinished();
            } catch (...) {
                threw = true;
                shortOfMemory = OutOfMemory::is(std::current_exception());
            }
            finish = std::exchange(claimed_->finish, {});
        } else {
            finish = std::exchange(finished_, {});
        }
        Work retry = claimed_ ? std::exchange(claimed_->work, {}) : Work();
        claimed_.reset();
        const bool stale = writes_ > 0 && landing_ != Landing::reportsOutcome;
        subscription_.reset();
        writes_ = 0;
        running_ = false;
        Outcome outcome = Outcome::landed;
        // The history stands in no work's way: the oldest steps go, and the
        // work runs again from the copies it took, whoever waits for it
        // hearing of the run that lands.
        if (threw && shortOfMemory && !stale && retry && ImageEditorMemoryShortage::madeRoom(&viewModel_)) {
            try {
                start(status_, std::move(retry), landing_, true, startedAs_);
                return;
            } catch (...) {
                // Refused again as it starts: the run ends short of memory,
                // its waiters told, as it would have without the room made.
                if (!OutOfMemory::is(std::current_exception()))
                    throw;
            }
        }
        // A landing that throws (refused memory as it writes the document)
        // ends the run as a failure too: thrown on through the event loop,
        // its waiters never heard, and a call that waited for it was never
        // answered.
        std::exception_ptr landingFailure;
        bool landingRefused = false;
        if (!threw && !stale && finish) {
            Run* const outer = std::exchange(runLandingNow, this);
            try {
                const ImageEditorMemoryShortage::Attempt attempt = ImageEditorMemoryShortage::attemptBegins(viewModel_);
                try {
                    std::exchange(finish, {})(viewModel_);
                } catch (...) {
                    landingFailure = std::current_exception();
                }
                const bool refused = landingFailure
                                         ? OutOfMemory::is(landingFailure)
                                         : bool(ImageEditorMemoryShortage::notedSince(viewModel_, attempt.notes));
                landingRefused = refused && ImageEditorMemoryShortage::recordedNothingSince(viewModel_, attempt);
            } catch (...) {
                landingFailure = std::current_exception();
            }
            runLandingNow = outer;
            threw = landingFailure != nullptr;
            shortOfMemory = threw && OutOfMemory::is(landingFailure);
        }
        // A landing refused memory (thrown, or caught where its pixels were
        // made and said in the status line) changed nothing; the work that
        // made it, when it gave that, runs again in the room the history
        // makes, as work refused on its worker does, and what the landing
        // said stands when none is made.
        if (Work again = std::exchange(again_, {});
            again && landingRefused && ImageEditorMemoryShortage::madeRoom(&viewModel_)) {
            try {
                start(status_, std::move(again), landing_, runsInBackground_, startedAs_);
                return;
            } catch (...) {
                if (!OutOfMemory::is(std::current_exception()))
                    throw;
                landingFailure = std::current_exception();
                threw = true;
                shortOfMemory = true;
            }
        }
        try {
            if (threw) {
                outcome = shortOfMemory ? Outcome::shortOfMemory : Outcome::failed;
                setStatus(viewModel_,
                          shortOfMemory ? "imageEditor.status.workOutOfMemory" : "imageEditor.status.operationFailed");
            } else if (stale) {
                outcome = Outcome::discarded;
                setStatus(viewModel_, "imageEditor.status.workDiscarded");
            } else {
                // The status is always written, so whatever shows the running
                // work hears that it ended; a text about the work itself gives
                // way, to the other run's while that one goes on.
                const QString now = viewModel_.workspace.statusText.get();
                if (now != status_ && now != busyText(status_))
                    setStatusText(viewModel_, now);
                else if (other && other->isRunning())
                    setStatusText(viewModel_, other->status());
                else
                    viewModel_.resetStatusToReady();
            }
        } catch (const std::bad_alloc&) {
            // The text stands as it was; the waiters are told all the same.
        }
        // Taken out first: a waiter may start the next run.
        for (Waiter& then : std::exchange(idleWaiters_, {}))
            then(outcome);
        // Run at once, the work's caller hears a landing refused memory as
        // it hears the work's own, and tries its action again as the
        // history makes room (a window's action, a script's call).
        if (landingFailure && (!shortOfMemory || !runsInBackground_))
            std::rethrow_exception(landingFailure);
    }

    ImageEditorViewModel& viewModel_;
    const Landing kind_;
    QFutureWatcher<void> watcher_;
    std::shared_ptr<ClaimedWork> claimed_;
    PublishedSubscription subscription_;
    Finish finished_;
    Work again_;
    std::vector<Waiter> idleWaiters_;
    QString status_;
    std::uint64_t writes_ = 0;
    std::uint64_t startedAs_ = 0;
    bool running_ = false;
    bool runsInBackground_ = false;
    Landing landing_ = Landing::editsDocument;
};

// Per view model, a child that lives as long as it does. Work that edits
// the document runs one at a time, and while it runs the document is held
// still. Work that only reads it (an export, a save, a script's render)
// works from copies taken as it starts and edits nothing when it lands, so
// the user's edits, and work that edits, go on beside it.
//
// Destroying it with a run under way leaves the worker to finish on its
// copies; its result is then dropped with the watcher. Work that must land
// is waited for first, so that a file being written is whole before the
// view model (or the process) goes.
class Runner : public QObject {
public:
    explicit Runner(ImageEditorViewModel& viewModel)
        : QObject(&viewModel),
          editing_(viewModel, *this, Landing::editsDocument),
          reading_(viewModel, *this, Landing::reportsOutcome)
    {
        setObjectName(name());
        editing_.other = &reading_;
        reading_.other = &editing_;
    }
    ~Runner() override
    {
        if (reading_.isRunning() && reading_.runsInBackground())
            reading_.waitForWork();
        // Whoever waits for the work (a close, a quit, a completion) still
        // hears that it ended, on a later turn: the view model is going, and
        // nothing landed, so a completion hears of no success.
        if (QCoreApplication* application = QCoreApplication::instance()) {
            for (Run* run : {&editing_, &reading_}) {
                for (Waiter& then : run->takeWaiters())
                    QMetaObject::invokeMethod(
                        application, [then = std::move(then)] { then(Outcome::gone); }, Qt::QueuedConnection);
            }
        }
    }

    static QString name() { return QStringLiteral("nilt.backgroundWork"); }

    static Runner* find(const ImageEditorViewModel& viewModel)
    {
        return viewModel.findChild<Runner*>(name(), Qt::FindDirectChildrenOnly);
    }
    static Runner& of(ImageEditorViewModel& viewModel)
    {
        if (Runner* runner = find(viewModel))
            return *runner;
        return *new Runner(viewModel);
    }

    bool inBackground = false;
    bool isRunning() const { return editing_.isRunning() || reading_.isRunning(); }
    bool mustLand() const { return reading_.isRunning(); }
    bool edits() const { return editing_.isRunning(); }
    bool givesWay() const { return editing_.givesWay(); }

    Run& runFor(Landing landing) { return landing == Landing::reportsOutcome ? reading_ : editing_; }
    Run& editing() { return editing_; }
    Run& reading() { return reading_; }

    // The run started last of those running: the work a caller that just
    // started one means.
    Run* latest()
    {
        if (editing_.isRunning() && reading_.isRunning())
            return editing_.startedAs() > reading_.startedAs() ? &editing_ : &reading_;
        if (editing_.isRunning())
            return &editing_;
        return reading_.isRunning() ? &reading_ : nullptr;
    }

    void whenLanded(Waiter then)
    {
        if (Run* run = latest())
            run->whenLanded(std::move(then));
        else
            then(Outcome::landed);
    }

    // Once neither runs; with what became of the run that landed last.
    void whenIdle(Waiter then)
    {
        Run* run = latest();
        if (!run) {
            then(Outcome::landed);
            return;
        }
        run->whenLanded([this, then = std::move(then)](Outcome outcome) mutable {
            if (isRunning())
                whenIdle(std::move(then));
            else
                then(outcome);
        });
    }

    void finishRunning()
    {
        // The earlier first, as they would have landed; each only once, as
        // the work a waiter starts goes on.
        Run* first = latest() == &editing_ ? &reading_ : &editing_;
        Run* second = first == &editing_ ? &reading_ : &editing_;
        const bool secondRan = second->isRunning();
        first->finishRunning();
        if (secondRan)
            second->finishRunning();
    }

    void start(const QString& status, Work work, Landing landing)
    {
        runFor(landing).start(status, std::move(work), landing, inBackground, ++started_);
    }

private:
    Run editing_;
    Run reading_;
    std::uint64_t started_ = 0;
};

} // namespace

bool runAgainOnceRoomIsMade(ImageEditorViewModel& viewModel, Work again)
{
    if (!runLandingNow || &runLandingNow->viewModel() != &viewModel)
        return false;
    runLandingNow->runAgainOnceRoomIsMade(std::move(again));
    return true;
}

bool start(ImageEditorViewModel& viewModel, const QString& status, Work work, Landing landing)
{
    Runner& runner = Runner::of(viewModel);
    if (const Run& run = runner.runFor(landing); run.isRunning()) {
        // Not landed first, even work that gives way: what the caller read
        // for its work is the document as it stands before that landing.
        setStatusText(viewModel, busyText(run.status()));
        return false;
    }
    runner.start(status, std::move(work), landing);
    return true;
}

bool startReporting(ImageEditorViewModel& viewModel, const QString& status, ReportingWork work,
                    std::function<void(bool succeeded)> completion)
{
    auto outcome = std::make_shared<std::optional<bool>>();
    // After the landing has settled the status, so that a completion that
    // closes the window or starts the next run finds the work done; not
    // after an edit's work that runs beside it. Made before the work
    // starts: made after, memory refused for it told the caller of a
    // shortage while the work went on and landed, its completion unheard.
    Waiter completed;
    if (completion)
        completed = [outcome, completion = std::move(completion)](Outcome) { completion(outcome->value_or(false)); };
    const bool started = start(
        viewModel, status,
        [work = std::move(work), outcome]() -> Finish {
            Report report = work();
            return [outcome, succeeded = report.succeeded,
                    finish = std::move(report.finish)](ImageEditorViewModel& target) {
                *outcome = succeeded;
                if (finish)
                    finish(target);
            };
        },
        Landing::reportsOutcome);
    if (!started) {
        // Nothing known of it: false.
        if (completed)
            completed(Outcome::landed);
        return false;
    }
    if (completed)
        Runner::of(viewModel).reading().whenLanded(std::move(completed));
    return outcome->value_or(true);
}

bool isRunning(const ImageEditorViewModel& viewModel)
{
    const Runner* runner = Runner::find(viewModel);
    return runner && runner->isRunning();
}

bool isRunningWorkThatMustLand(const ImageEditorViewModel& viewModel)
{
    const Runner* runner = Runner::find(viewModel);
    return runner && runner->mustLand();
}

bool isRunningWorkThatEdits(const ImageEditorViewModel& viewModel)
{
    const Runner* runner = Runner::find(viewModel);
    return runner && runner->edits();
}

void whenIdle(ImageEditorViewModel& viewModel, std::function<void()> then)
{
    Runner::of(viewModel).whenIdle([then = std::move(then)](Outcome) { then(); });
}

void whenLanded(ImageEditorViewModel& viewModel, std::function<void(Outcome)> then)
{
    Runner::of(viewModel).whenLanded(std::move(then));
}

void finishRunning(ImageEditorViewModel& viewModel)
{
    if (Runner* runner = Runner::find(viewModel))
        runner->finishRunning();
}

void setRunsInBackground(ImageEditorViewModel& viewModel, bool inBackground)
{
    Runner::of(viewModel).inBackground = inBackground;
}

bool runsInBackground(const ImageEditorViewModel& viewModel)
{
    const Runner* runner = Runner::find(viewModel);
    return runner && runner->inBackground;
}

ForegroundScope::ForegroundScope(ImageEditorViewModel& viewModel)
    : viewModel_(viewModel),
      wasInBackground_(Runner::of(viewModel).inBackground)
{
    Runner::of(viewModel).inBackground = false;
}

ForegroundScope::~ForegroundScope() { Runner::of(viewModel_).inBackground = wasInBackground_; }

bool refuseWhileRunning(ImageEditorViewModel& viewModel)
{
    landWorkThatGivesWay(viewModel);
    if (!isRunningWorkThatEdits(viewModel))
        return false;
    setStatusText(viewModel, busyText(Runner::find(viewModel)->editing().status()));
    return true;
}

void landWorkThatGivesWay(ImageEditorViewModel& viewModel)
{
    if (Runner* runner = Runner::find(viewModel); runner && runner->givesWay())
        runner->editing().finishRunning();
    // A stroke released while a turn's pixels were being made waits for
    // them, and gives way as such work does.
    landLayerTurnThatWorkWaitsFor(viewModel);
}

} // namespace nilt::ImageEditorBackgroundWork
