#pragma once

#include "editor/work/ImageEditorWorkerPools.h"

#include <QFuture>
#include <QMetaObject>
#include <QObject>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>
#include <type_traits>

namespace nilt::ImageEditorWorkerPools {

// Runs `work` on a file-read worker and hands what it gives to `land` on
// `context`'s thread, always on a later turn than this call's and not at all
// once `context` is gone. A continuation attached with a context is called
// at once, inside the attaching call, when the work has finished already;
// with one processor the worker often wins that race, and a caller would
// see the result land (a document replaced, an answer sent) before its own
// call returned. The result is moved, never copied: a decoded document may
// hold thousands of layers.
template <typename Work, typename Land>
void readThenLand(QObject* context, Work work, Land land)
{
    using Result = std::invoke_result_t<Work>;
    QtConcurrent::run(&fileReads(), std::move(work))
        .then(context, [context, land = std::move(land)](QFuture<Result> done) mutable {
            auto result = std::make_shared<Result>(done.takeResult());
            QMetaObject::invokeMethod(
                context, [land = std::move(land), result]() mutable { land(std::move(*result)); },
                Qt::QueuedConnection);
        });
}

} // namespace nilt::ImageEditorWorkerPools
