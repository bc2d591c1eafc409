#pragma once

#include "editor/work/ImageEditorWorkerPools.h"
#include "platform/WorkerPriority.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QtConcurrent/QtConcurrentRun>

#include <type_traits>

namespace nilt::ImageEditorWorkerPools {

// Runs `work` on a file-read worker and hands what it gives to `land` on
// `context`'s thread, always on a later turn than this call's and not at all
// once `context` is gone. Through a watcher that `context` owns: a
// continuation attached to the future with a context is called at once,
// inside the attaching call, when the work has finished already, and the
// one that runs on the worker reaches for its context unguarded while the
// context may be being destroyed on its own thread. The result is moved,
// never copied: a decoded document may hold thousands of layers.
template <typename Work, typename Land>
void readThenLand(QObject* context, Work work, Land land)
{
    using Result = std::invoke_result_t<Work>;
    auto* watcher = new QFutureWatcher<Result>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, land = std::move(land)]() mutable {
        watcher->deleteLater();
        QFuture<Result> done = watcher->future();
        // Dropped as the program ends; what the work threw is thrown here.
        if (done.resultCount() == 0) {
            done.waitForFinished();
            return;
        }
        // Landing may end `context`, and the watcher with it.
        Land landing = std::move(land);
        landing(done.takeResult());
    });
    watcher->setFuture(QtConcurrent::run(&fileReads(), WorkerPriority::lowering(std::move(work))));
}

} // namespace nilt::ImageEditorWorkerPools
