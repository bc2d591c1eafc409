#pragma once

#include "document/ImageEditorLentDocument.h"
#include "editor/project/ImageEditorProjectEncodedImageCache.h"
#include "editor/work/ImageEditorWorkerPools.h"

namespace nilt::test {

// The background work an opening, a stroke or a baseline began, done: it
// holds the layers it reads while it runs.
inline void finishBackgroundWork()
{
    ImageEditorWorkerPools::baselineDigests().waitForDone();
    ImageEditorProjectEncodedImageCache::sharedPNG().waitForWarming();
}

// While one lives, a write waits for every reading of a lent document it
// asked to stop, however loaded the host, rather than copy the bitmap after
// a band's time: for tests of what a stopped reading gives back.
struct PatientLentWrites {
    PatientLentWrites() { ImageEditorLentDocument::setLongestWaitForReadings(600'000); }
    ~PatientLentWrites() { ImageEditorLentDocument::setLongestWaitForReadings(25); }
    PatientLentWrites(const PatientLentWrites&) = delete;
    PatientLentWrites& operator=(const PatientLentWrites&) = delete;
};

} // namespace nilt::test
