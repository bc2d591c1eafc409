#pragma once

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace nilt {

// A deep copy of `image` for large layers. Copying a 4096 × 4096 layer is
// mostly the first-touch page faults of its new 64 MB buffer, one trap per
// page; this buffer's pages are made present in one call (and may be huge
// pages; see `prepareLargeBufferPages` for when). Small images, and
// systems without that, copy as QImage::copy does. The bytes are the same
// either way.
//
// Once the last copy of a large image lets its buffer go, the buffer is
// kept present for the next copy of that size, unless `reuse` says it goes
// back to the system: for a copy that replaces the image it was made from
// and is itself replaced by the next edit's copy, where a kept buffer would
// stay resident, a layer's worth, between every two edits.
enum class LargeBufferReuse { kept, returned };
[[nodiscard]] QImage largeImageCopy(const QImage& image, LargeBufferReuse reuse = LargeBufferReuse::kept);

// Copies of the parts `rects` of `image` (each inside it), all in one
// buffer whose pages are made present in one call, or a spare of its size
// reused: a write in place keeping hundreds of blocks of a large layer as
// they were would otherwise fault in each block's fresh pages one by one.
// Each copy shares that buffer, which goes when the last of them does (on
// the letting-go thread when that is the window's). Empty where the parts
// are small together or the memory is not there: the caller copies them.
[[nodiscard]] std::vector<QImage> largeImageParts(const QImage& image, std::span<const QRect> rects);

// A buffer of `bytes` whose pages are made present in one call (or a spare
// of its size reused), for the history's copies of many tiles of a large
// edit at once: each tile in a fresh block of its own faulted in page by
// page. In small pages: asked for huge ones, a system short of them
// compacted memory in the asking turn, 20 to 40 ms of it on a loaded host.
// Freed when its last handle goes, on the letting-go thread when that is
// the window's. Null where the bytes are few (a plain buffer is as
// quick) or the memory is not there.
[[nodiscard]] std::shared_ptr<std::uint8_t[]> largeByteBlock(std::size_t bytes);

// A new image of `size` and `format` whose bytes are left as they come
// (zero for a large one), for callers that write every row. Large ones sit
// in huge pages where the system has them (on the window's thread, where
// it has them free), so their first touch costs a trap per 2 MB instead of
// per 4 KB; small ones are plain QImages. `returned` suits a picture made
// again in place of itself (a view of a mask redrawn after each edit):
// the next one is made fresh, never from a spare, so a kept buffer would
// only stay resident beside it.
[[nodiscard]] QImage largeImage(QSize size, QImage::Format format, LargeBufferReuse reuse = LargeBufferReuse::kept);

// The same for any size, with at least `spareBytes` writable bytes past the
// last row, for a decoder that inflates into the pixels' own buffer before
// laying the rows out; null when the memory is not there. Its bytes are
// never zeroed: a large one takes a spare of its pixels' size where one is
// kept (a layer let go, an image decoded before), whose pages are present,
// where fresh ones cost a trap and the kernel's clearing each, most of a
// 4096 x 4096 palette file's decode; only the spare bytes past the pixels
// are then fresh. Let go, it leaves a spare of its pixels' size.
[[nodiscard]] QImage largeImage(QSize size, QImage::Format format, qsizetype spareBytes);
// Gives back the pages of the `spareBytes` past a large `image`'s pixels,
// made by the call above, once the decoder is done with them: a 16-bit
// file inflated into its image's own buffer would otherwise keep twice its
// pixels for as long as the image lives. Only whole pages past the pixels
// go; read again, they are zero.
void releaseLargeImageSpare(const QImage& image, qsizetype spareBytes);

// A cleared image (every byte zero) of `size` and `format`: a large one in
// fresh memory as `largeImage` makes it, which comes zeroed, a small one a
// plain QImage filled.
[[nodiscard]] QImage clearedLargeImage(QSize size, QImage::Format format);

// clearedLargeImage for a caller that writes every pixel itself: a small
// image is left as it comes, without the pass that clears it; `clear` is
// told whether its bytes read as zero.
[[nodiscard]] QImage largeImageToWrite(QSize size, QImage::Format format, bool& clear);

// Whether `image` is known to be a large one `clearedLargeImage` made, not
// written since: a new empty layer's 64 MB need not be read to learn that
// it shows nothing. False says nothing either way. A written copy is a new
// image; the others stay known.
[[nodiscard]] bool isKnownClear(const QImage& image);

// Buffers above this size that the images made here let go of on the
// window's thread are given back on the letting-go thread: the C library
// hands a block of a few megabytes straight back to the system, and the
// unmap waits on the process's memory lock while workers fault fresh pages
// in (a canvas's picture of a 4000 × 3488 photo at a quarter of its size,
// 3.5 MB, held the window 30 to 80 ms where its own work took 3).
inline constexpr std::size_t largeBufferFreedApartBytes = std::size_t(256) << 10;

// A new image of `size` and `format`, its bytes as they come, whose buffer
// goes back as said above when it is large: for pictures too small for the
// mappings above that the window makes and lets go of all the same. A
// small one is a plain QImage.
[[nodiscard]] QImage imageFreedApart(QSize size, QImage::Format format);

// Bytes of buffers above largeBufferFreedApartBytes made here (and in the
// canvas pool) given back to the system or the allocator on the window's
// thread, in the process: none but at exit.
[[nodiscard]] std::int64_t largeBufferBytesFreedOnMainThread();

// Bytes of large buffers made here that images let go of, in the process:
// in all, and on the thread of the application object (where a free of a
// 4096 x 4096 layer's pages holds the window's turn for milliseconds).
[[nodiscard]] std::int64_t largeBufferBytesLetGo();
[[nodiscard]] std::int64_t largeBufferBytesLetGoOnMainThread();
// Bytes of large buffers let go that were kept present as spares for a
// later copy of their size (resident until one takes them or a newer one
// pushes them out), in the process.
[[nodiscard]] std::int64_t largeBufferBytesKeptAsSpares();
// Bytes of large buffers made on that thread, which then mostly fills
// them: a 4096 x 4096 layer's fresh pages take it most of two frames.
[[nodiscard]] std::int64_t largeBufferBytesMadeOnMainThread();
// Counts a large buffer of `bytes` made elsewhere than here (a bitmap made
// again from the history's tiles) as made on the calling thread.
void countLargeBufferMade(std::int64_t bytes);

// Where in its memory the next large bitmap's first byte goes, counted
// from a page's start: one of sixteen places 256 bytes apart, in turn. Every bitmap made here starts at
// one, as does any other large pixel buffer that ten may be read beside.
[[nodiscard]] std::size_t staggeredPixelStart();

// How many free 2 MB pages the system's free blocks of 2 MB or more hold
// together, from its buddy allocator's report (`/proc/buddyinfo`): the
// window's thread takes huge pages only while enough are free, since a
// system short of them compacts memory for them in the asking turn.
[[nodiscard]] std::int64_t freeHugePageBlocks(std::string_view buddyInfo);

// Readies a buffer that has not been touched yet (a large QByteArray just
// made, say) for its first writes: huge pages are asked for under the
// whole 2 MB pages inside it, so that those writes trap once per 2 MB
// there. On the window's thread, where a system short of huge pages would
// compact memory for them in the asking turn, only while enough are free;
// else its small pages are made present in one call. A hint only; nothing
// changes where the system declines it.
void prepareLargeBufferPages(void* data, qsizetype size);

} // namespace nilt
