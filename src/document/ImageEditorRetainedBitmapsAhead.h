#pragma once

#include "platform/SharedBytes.h"

#include <QImage>

#include <cstdint>
#include <memory>
#include <vector>

namespace nilt {

struct ImageEditorRetainedPixels;

// Bitmaps that a restore from the history would make again from its tiles,
// listed before the restore (ImageEditorRetainedDocument::bitmapsToMakeOver)
// and made ahead of it on another thread: on a large layer most of making
// one is the system clearing its fresh pages, which would hold the window's
// turn for most of two frames; a canvas-sized mask made again is the same
// (a selection's or Quick Mask's, 16 MiB on a 4096 x 4096 canvas). The
// restore takes each one it reaches
// instead of making it; one it leaves (the guess was wrong) is let go of
// off the window's thread.
class ImageEditorRetainedBitmapsAhead {
public:
    ImageEditorRetainedBitmapsAhead();
    ~ImageEditorRetainedBitmapsAhead();
    ImageEditorRetainedBitmapsAhead(ImageEditorRetainedBitmapsAhead&&) noexcept;
    ImageEditorRetainedBitmapsAhead& operator=(ImageEditorRetainedBitmapsAhead&&) noexcept;
    ImageEditorRetainedBitmapsAhead(const ImageEditorRetainedBitmapsAhead&) = delete;
    ImageEditorRetainedBitmapsAhead& operator=(const ImageEditorRetainedBitmapsAhead&) = delete;

    // The bytes of the bitmaps listed that are made from tiles (a bitmap
    // the history keeps whole is listed too, and taken as it is).
    [[nodiscard]] std::int64_t bytes() const { return bytes_; }
    [[nodiscard]] bool isEmpty() const { return entries_.empty(); }

    // Makes every bitmap and mask listed, on the calling thread, while the
    // history's writes in place wait.
    void make();

    // For the retained document: lists `pixels` (a bitmap's or a mask's), once.
    void add(const std::shared_ptr<const ImageEditorRetainedPixels>& pixels, std::int64_t bytes);
    [[nodiscard]] bool lists(const ImageEditorRetainedPixels& pixels) const;
    // The bitmap made of `pixels`, taken, with what tells while its memory
    // lives; null when none was made.
    [[nodiscard]] QImage take(const ImageEditorRetainedPixels& pixels, std::weak_ptr<const void>& alive);
    // The mask bytes made of `pixels`, taken; empty when none were made.
    [[nodiscard]] SharedBytes takeMask(const ImageEditorRetainedPixels& pixels);

private:
    struct Entry {
        std::shared_ptr<const ImageEditorRetainedPixels> pixels;
        QImage bitmap;
        std::weak_ptr<const void> alive;
        SharedBytes mask;
    };
    std::vector<Entry> entries_;
    std::int64_t bytes_ = 0;
};

} // namespace nilt
