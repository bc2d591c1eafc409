#include "document/ImageEditorRetainedBitmapsAhead.h"

#include "document/ImageEditorRetainedLayerPixels.h"
#include "document/ImageEditorRetainedRegistry.h"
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
    for (Entry& entry : entries_) {
        if (!entry.bitmap.isNull())
            left.push_back(std::exchange(entry.bitmap, QImage()));
    }
    if (!left.empty())
        LettingGo::later(std::move(left));
}

void ImageEditorRetainedBitmapsAhead::make()
{
    const ImageEditorRetainedRegistry::TilesBeingRead reading;
    for (Entry& entry : entries_) {
        if (entry.bitmap.isNull())
            entry.bitmap = ImageEditorRetainedLayerPixels::bitmapMadeFrom(*entry.pixels, entry.alive);
    }
}

void ImageEditorRetainedBitmapsAhead::add(const std::shared_ptr<const ImageEditorRetainedPixels>& pixels,
                                          std::int64_t bytes)
{
    if (!pixels || lists(*pixels))
        return;
    entries_.push_back({pixels, {}, {}});
    bytes_ += bytes;
}

bool ImageEditorRetainedBitmapsAhead::lists(const ImageEditorRetainedPixels& pixels) const
{
    return std::ranges::any_of(entries_, [&](const Entry& entry) { return entry.pixels.get() == &pixels; });
}

QImage ImageEditorRetainedBitmapsAhead::take(const ImageEditorRetainedPixels& pixels, std::weak_ptr<const void>& alive)
{
    const auto found =
        std::ranges::find_if(entries_, [&](const Entry& entry) { return entry.pixels.get() == &pixels; });
    if (found == entries_.end() || found->bitmap.isNull())
        return {};
    alive = found->alive;
    return std::exchange(found->bitmap, QImage());
}

} // namespace nilt
