/*
 * Holds bitmaps and mask bytes made from retained pixels before a restore asks for them. Entries
 * are listed first, then filled by one pass, then emptied one at a time as the restore takes them.
 * Entries are matched by the address of their pixels, not by content. Whatever is still held at
 * destruction is handed to LettingGo in batches.
 */
#include "document/ImageEditorRetainedBitmapsAhead.h"

#include "document/ImageEditorRetainedLayerPixels.h"
#include "document/ImageEditorRetainedPixels.h"
#include "document/ImageEditorRetainedRegistry.h"
#include "document/ImageEditorRetainedTileReaders.h"
#include "platform/LettingGo.h"

#include <algorithm>
#include <utility>

namespace nilt {

ImageEditorRetainedBitmapsAhead::ImageEditorRetainedBitmapsAhead() = default;
ImageEditorRetainedBitmapsAhead::ImageEditorRetainedBitmapsAhead(ImageEditorRetainedBitmapsAhead&&) noexcept = default;
ImageEditorRetainedBitmapsAhead&
ImageEditorRetainedBitmapsAhead::operator=(ImageEditorRetainedBitmapsAhead&&) noexcept = default;

ImageEditorRetainedBitmapsAhead::~ImageEditorRetainedBitmapsAhead()
{
    // A bitmap left is a layer's worth of pages to give back.
    std::vector<QImage> left;
    std::vector<SharedBytes> leftMasks;
    // Taken results are empty by now and are skipped, as is an entry that was never made.
    for (Entry& entry : entries_) {
        if (!entry.bitmap.isNull())
            left.push_back(std::exchange(entry.bitmap, QImage()));
        if (!entry.mask.empty())
            leftMasks.push_back(std::exchange(entry.mask, SharedBytes()));
    }
    if (!left.empty())
        LettingGo::later(std::move(left));
    if (!leftMasks.empty())
        LettingGo::later(std::move(leftMasks));
}

void ImageEditorRetainedBitmapsAhead::make()
{
    // Must live through the whole loop, as the tiles are read in each pass of it.
    const ImageEditorRetainedRegistry::TilesBeingRead reading;
    for (Entry& entry : entries_) {
        // An entry yields either a mask or a bitmap, never both. One that already holds its result
        // is not made again.
        if (!entry.pixels->isImage) {
            if (entry.mask.empty())
                entry.mask = ImageEditorRetainedLayerPixels::bytesOf(*entry.pixels);
        } else if (entry.bitmap.isNull()) {
            entry.bitmap = ImageEditorRetainedLayerPixels::bitmapMadeFrom(*entry.pixels, entry.alive);
        }
    }
}

void ImageEditorRetainedBitmapsAhead::add(const std::shared_ptr<const ImageEditorRetainedPixels>& pixels,
                                          std::int64_t bytes)
{
    // A repeat must not add its bytes a second time.
    if (!pixels || lists(*pixels))
        return;
    entries_.push_back({pixels, {}, {}, {}});
    bytes_ += bytes;
}

bool ImageEditorRetainedBitmapsAhead::lists(const ImageEditorRetainedPixels& pixels) const
{
    // The address is a sound identity because the entry shares ownership of its pixels, so no
    // other object can come to lie there while it is listed.
    return std::ranges::any_of(entries_, [&](const Entry& entry) { return entry.pixels.get() == &pixels; });
}

QImage ImageEditorRetainedBitmapsAhead::take(const ImageEditorRetainedPixels& pixels, std::weak_ptr<const void>& alive)
{
    const auto found =
        std::ranges::find_if(entries_, [&](const Entry& entry) { return entry.pixels.get() == &pixels; });
    // On this path the caller's `alive` is left as it was.
    if (found == entries_.end() || found->bitmap.isNull())
        return {};
    alive = found->alive;
    // The entry itself stays, without its bitmap: `lists` still answers true for these pixels, and
    // a second take gives a null image.
    return std::exchange(found->bitmap, QImage());
}

SharedBytes ImageEditorRetainedBitmapsAhead::takeMask(const ImageEditorRetainedPixels& pixels)
{
    const auto found =
        std::ranges::find_if(entries_, [&](const Entry& entry) { return entry.pixels.get() == &pixels; });
    if (found == entries_.end())
        return {};
    return std::exchange(found->mask, SharedBytes());
}

} // namespace nilt
