#include "editor/work/ImageEditorWorkerPools.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>

namespace nilt::ImageEditorWorkerPools {

QThreadPool& documentWork()
{
    static QThreadPool pool;
    return pool;
}

QThreadPool& fileReads()
{
    // A read mostly waits on its file, and a superseded one (a slow disk, a
    // pipe that never ends) may hold its thread for long: the next open must
    // still start, however few processors there are.
    static QThreadPool& pool = [] -> QThreadPool& {
        static QThreadPool reads;
        reads.setMaxThreadCount(std::max(QThread::idealThreadCount(), 4));
        return reads;
    }();
    return pool;
}

QThreadPool& unsavedChangesChecks()
{
    static QThreadPool& pool = [] -> QThreadPool& {
        static QThreadPool checks;
        checks.setMaxThreadCount(1);
        return checks;
    }();
    return pool;
}

QThreadPool& baselineDigests()
{
    static QThreadPool& pool = [] -> QThreadPool& {
        static QThreadPool digests;
        digests.setMaxThreadCount(std::clamp(QThread::idealThreadCount() / 2, 1, 2));
        return digests;
    }();
    return pool;
}

} // namespace nilt::ImageEditorWorkerPools
