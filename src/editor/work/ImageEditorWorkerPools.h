#pragma once

#include <cstddef>

class QThreadPool;

namespace nilt::ImageEditorWorkerPools {

// Threads for work that holds one for long (a filter, a save, reading a
// file being opened), kept apart from Qt's global pool: Qt's own parallel
// helpers (smooth image scaling when a panel draws a thumbnail) and our row
// loops wait on the global pool from the main thread, so long work there
// would stall them, and with one processor freeze the window until it ended.
//
// Document work: per window one run at a time that edits and one that only
// reads (a save, an export), which may run beside each other.
QThreadPool& documentWork();
// Files being read for opening. A pool of their own, so that an open never
// queues behind a long filter or save when the machine has one processor.
QThreadPool& fileReads();
// The window's checks for unsaved changes, one thread: a check holds a copy
// of the document (its bitmaps shared) until it ends, so it must start at
// once rather than wait behind a stroke's row loops on the global pool.
QThreadPool& unsavedChangesChecks();
// Digests of a saved baseline's large bitmaps, taken right after a save or
// an open: until one is taken, the baseline shares its bitmap, and a stroke
// on that layer copies it first. Two threads, so that a few layers are done
// before the user reaches for the pen.
QThreadPool& baselineDigests();
// What a stroke looks over while it is drawn, so that its release need not
// (whether a mask it paints is grayscale throughout): one thread, as a
// stroke is drawn at a time.
QThreadPool& strokeLookAheads();

// The history's first copy of a document of many layers that arrived whole
// (assigned at once rather than opened, which copies it on the open's
// worker): one thread, as documents arrive one at a time.
QThreadPool& historyCopies();

// Makes now, while memory allows, every thread the window waits on or
// whose work never got a thread would hang: Qt's D-Bus thread (the first
// widget's accessibility asks for the session bus and waits for that
// thread for ever), then the pools, Qt's global one (its image helpers
// wait there from the thread that draws), the file reads (an open would
// show "loading" for ever) and the long work, and every other pool of ours,
// so that no thread is first made once memory may be short. The editor
// calls it as it starts; under a tight limit the pools get fewer threads,
// which they manage with.
void startThreadsWaitedOnNow();
// The memory the threads startThreadsWaitedOnNow makes take, their stacks
// and what each holds beside: had first, none of them is lost to a shortage
// (a pool waits for ever, as the application ends, for the task it gave a
// thread that never started).
[[nodiscard]] std::size_t roomForThreadsWaitedOn();

} // namespace nilt::ImageEditorWorkerPools
