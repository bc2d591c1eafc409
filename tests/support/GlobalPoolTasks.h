#pragma once

namespace nilt::test {

// Tasks the program's main thread has handed Qt's global thread pool so far.
// Qt's raster painting, image conversion and smooth scaling split large work
// into such tasks and wait for them on the calling thread; a count that does
// not move over a paint shows the paint kept its work on its own thread. The
// count sees every start through the pool's function-taking entry, the one
// Qt's drawing helpers use, wherever the call comes from.
int globalPoolTasksFromMainThread();

} // namespace nilt::test
