#pragma once

namespace nilt::PoolTaskEnds {

// Work on our pools reads copies of a document, its bitmaps shared, and
// lets go of them on its own thread as it ends: a bitmap's last other
// holder goes there, with nothing of the window's told. What waits for a
// bitmap to be its alone (the history, to move a version onto the bitmap
// an edit made from it) listens for those ends instead of asking again and
// again. One listener for the process, called on the pool's thread after
// each task, so it must be quick and take no lock a task may hold.
using Listener = void (*)() noexcept;
void listen(Listener listener) noexcept;

// A task of ours has ended and let go of all it held (see OutOfMemory::run).
void ended() noexcept;

} // namespace nilt::PoolTaskEnds
