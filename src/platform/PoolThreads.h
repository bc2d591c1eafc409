#pragma once

class QThreadPool;

namespace nilt {

// Makes every thread `pool` may use now, while the system can, and keeps
// them for good, so that the pool never makes one later. A QThreadPool whose
// new thread fails to start (the process short of memory) counts it busy for
// ever and never runs the task it gave it: Qt's image scaling and format
// conversion wait so for their tasks on the global pool, from the thread
// that draws, and would wait for ever. Returns how many threads started;
// when one does not, the pool's limit is raised past the lost one.
int startEveryPoolThreadNow(QThreadPool& pool);

} // namespace nilt
