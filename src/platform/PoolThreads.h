#pragma once

class QThreadPool;

namespace nilt {

// Makes every thread `pool` may use now, while the system can, and keeps
// them for good, so that the pool never makes one later. A QThreadPool whose
// new thread fails to start (the process short of memory) counts it busy for
// ever and never runs the task it gave it: Qt's image scaling and format
// conversion wait so for their tasks on the global pool, from the thread
// that draws, and would wait for ever. Returns how many threads started;
// those that did serve all the pool's work from then on, and only a pool
// none started for has its limit raised past the lost ones, to try again.
int startEveryPoolThreadNow(QThreadPool& pool);

// The pool of our own long work that runs beside a file or a document (a
// project file or a colour lookup table read), as many threads as Qt's
// global pool; row loops run on the row helpers instead, at their caller's
// priority. Kept off that pool: Qt's smooth image drawing and its format
// conversion split their work into tasks on the global pool and wait for
// them on the thread that draws, and a task queued behind a layer's decode
// kept a paint waiting hundreds of milliseconds while a large PSD opened.
QThreadPool& longWorkPool();

} // namespace nilt
