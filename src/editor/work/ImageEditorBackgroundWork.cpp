#include "editor/work/ImageEditorBackgroundWork.h"

#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"

#include <QFutureWatcher>
#include <QObject>
#include <QtConcurrent/QtConcurrentRun>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

namespace nilt::ImageEditorBackgroundWork {
namespace {

QString busyText(const QString& status)
{
    return L10n::format(QStringLiteral("imageEditor.status.workBusy"), status);
}

// Per view model, a child that lives as long as it does. Destroying it with
// a run under way leaves the worker to finish on its copies; its result is
// then dropped with the watcher.
class Runner : public QObject {
public:
    explicit Runner(ImageEditorViewModel& viewModel) : QObject(&viewModel), viewModel_(viewModel)
    {
        setObjectName(name());
        QObject::connect(&watcher_, &QFutureWatcher<Finish>::finished, this, [this] { land(); });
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
    bool isRunning() const { return running_; }
    const QString& status() const { return status_; }

    void start(const QString& status, Work work)
    {
        running_ = true;
        runsInBackground_ = inBackground;
        subscription_ = viewModel_.document.subscribe([this](const ImageEditorDocument&) { ++writes_; });
        writes_ = 0; // the subscription's first call is the current value
        status_ = status;
        viewModel_.workspace.statusText = status;
        if (!runsInBackground_) {
            finished_ = work();
            land();
            return;
        }
        watcher_.setFuture(QtConcurrent::run(std::move(work)));
    }

private:
    void land()
    {
        Finish finish = runsInBackground_ ? watcher_.result() : std::exchange(finished_, {});
        const bool written = writes_ > 0;
        subscription_.reset();
        running_ = false;
        if (written) {
            viewModel_.workspace.statusText = L10n::string(QStringLiteral("imageEditor.status.workDiscarded"));
            return;
        }
        if (finish)
            finish(viewModel_);
        // The status is always written, so whatever shows the running work
        // hears that it ended; a text about the work itself gives way.
        const QString now = viewModel_.workspace.statusText.get();
        if (now == status_ || now == busyText(status_))
            viewModel_.resetStatusToReady();
        else
            viewModel_.workspace.statusText = now;
    }

    ImageEditorViewModel& viewModel_;
    QFutureWatcher<Finish> watcher_;
    PublishedSubscription subscription_;
    Finish finished_;
    QString status_;
    std::uint64_t writes_ = 0;
    bool running_ = false;
    bool runsInBackground_ = false;
};

} // namespace

bool start(ImageEditorViewModel& viewModel, const QString& status, Work work)
{
    Runner& runner = Runner::of(viewModel);
    if (runner.isRunning()) {
        refuseWhileRunning(viewModel);
        return false;
    }
    runner.start(status, std::move(work));
    return true;
}

bool isRunning(const ImageEditorViewModel& viewModel)
{
    const Runner* runner = Runner::find(viewModel);
    return runner && runner->isRunning();
}

void setRunsInBackground(ImageEditorViewModel& viewModel, bool inBackground)
{
    Runner::of(viewModel).inBackground = inBackground;
}

ForegroundScope::ForegroundScope(ImageEditorViewModel& viewModel)
    : viewModel_(viewModel), wasInBackground_(Runner::of(viewModel).inBackground)
{
    Runner::of(viewModel).inBackground = false;
}

ForegroundScope::~ForegroundScope() { Runner::of(viewModel_).inBackground = wasInBackground_; }

bool refuseWhileRunning(ImageEditorViewModel& viewModel)
{
    if (!isRunning(viewModel))
        return false;
    viewModel.workspace.statusText = busyText(Runner::find(viewModel)->status());
    return true;
}

} // namespace nilt::ImageEditorBackgroundWork
