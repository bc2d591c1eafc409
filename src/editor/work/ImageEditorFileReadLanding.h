#pragma once

#include "editor/work/ImageEditorWorkerPools.h"
#include "platform/OutOfMemory.h"
#include "platform/WorkerPriority.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>

#include <expected>
#include <memory>
#include <type_traits>
#include <utility>

namespace nilt::ImageEditorWorkerPools {

template <typename T>
struct IsExpected : std::false_type {};
template <typename T, typename E>
struct IsExpected<std::expected<T, E>> : std::true_type {};

// The watcher of one read. Gone before its finished read landed (its
// context destroyed first, or the application at exit, where the read's
// turn never comes), it hands the result to `letGo` rather than free it
// where it goes: a decoded document is hundreds of megabytes. A read still
// running then is freed with its task, on the worker.
template <typename Result, typename LetGo>
class ReadLandingWatcher final : public QFutureWatcher<Result> {
public:
    ReadLandingWatcher(QObject* context, LetGo letGo) : QFutureWatcher<Result>(context), letGo_(std::move(letGo)) {}
    ReadLandingWatcher(const ReadLandingWatcher&) = delete;
    ReadLandingWatcher& operator=(const ReadLandingWatcher&) = delete;
    ~ReadLandingWatcher() override
    {
        QFuture<Result> unlanded = this->future();
        if (unlanded.isFinished() && unlanded.isValid() && unlanded.resultCount() > 0)
            letGo_(unlanded.takeResult());
    }

private:
    LetGo letGo_;
};

// Runs `work` on a file-read worker and hands what it gives to `land` on
// `context`'s thread, always on a later turn than this call's and not at all
// once `context` is gone: a finished result that never lands goes to
// `letGo`. Work that runs out of memory calls `outOfMemory` there instead,
// as its landing: nothing it made is left. Through a watcher that `context`
// owns: a continuation attached to the future with a context is called at
// once, inside the attaching call, when the work has finished already, and
// the one that runs on the worker reaches for its context unguarded while
// the context may be being destroyed on its own thread. The result is moved,
// never copied: a decoded document may hold thousands of layers.
template <typename Work, typename Land, typename LetGo, typename OutOfMemoryLanding>
void readThenLand(QObject* context, Work work, Land land, LetGo letGo, OutOfMemoryLanding outOfMemory)
{
    using Result = std::invoke_result_t<Work>;
    auto* watcher = new ReadLandingWatcher<Result, LetGo>(context, std::move(letGo));
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                     [watcher, land = std::move(land), outOfMemory = std::move(outOfMemory)]() mutable {
                         watcher->deleteLater();
                         QFuture<Result> done = watcher->future();
                         // Both taken out: landing may end `context`, and the
                         // watcher with it, and what either holds (a lent
                         // document) goes with this landing, not with the
                         // watcher on a later turn.
                         Land landing = std::move(land);
                         OutOfMemoryLanding shortOfMemory = std::move(outOfMemory);
                         if (done.resultCount() == 0) {
                             // Dropped as the program ends, or short of
                             // memory; any other fault is thrown here.
                             if (OutOfMemory::endedIn(done))
                                 shortOfMemory();
                             return;
                         }
                         landing(done.takeResult());
                     });
    watcher->setFuture(OutOfMemory::run(fileReads(), WorkerPriority::lowering(std::move(work))));
}

// The same, work short of memory landing as work that made nothing: for a
// preview or a summary, whose result may be empty (a reading given up).
template <typename Work, typename Land, typename LetGo>
void readThenLand(QObject* context, Work work, Land land, LetGo letGo)
{
    using Result = std::invoke_result_t<Work>;
    static_assert(std::is_default_constructible_v<Result> && !IsExpected<Result>::value,
                  "a result that can fail says how it ran out of memory");
    auto landing = std::make_shared<Land>(std::move(land));
    readThenLand(
        context, std::move(work), [landing](Result result) { (*landing)(std::move(result)); }, std::move(letGo),
        [landing] { (*landing)(Result{}); });
}

// The same, a result that never lands freed where the watcher goes.
template <typename Work, typename Land>
void readThenLand(QObject* context, Work work, Land land)
{
    using Result = std::invoke_result_t<Work>;
    readThenLand(context, std::move(work), std::move(land), [](Result) {});
}

} // namespace nilt::ImageEditorWorkerPools
