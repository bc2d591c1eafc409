#pragma once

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
// turn for most of two frames. The restore takes each one it reaches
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

    // Makes every bitmap listed, on the calling thread, while the history's
    // writes in place wait.
    void make();

    // For the retained document: lists `pixels`, once.
    void add(const std::shared_ptr<const ImageEditorRetainedPixels>& pixels, std::int64_t bytes);
    [[nodiscard]] bool lists(const ImageEditorRetainedPixels& pixels) const;
    // The bitmap made of `pixels`, taken, with what tells while its memory
    // lives; null when none was made.
    [[nodiscard]] QImage take(const ImageEditorRetainedPixels& pixels, std::weak_ptr<const void>& alive);

private:
    struct Entry {
        std::shared_ptr<const ImageEditorRetainedPixels> pixels;
        QImage bitmap;
        std::weak_ptr<const void> alive;
    };
    std::vector<Entry> entries_;
    std::int64_t bytes_ = 0;
};

} // namespace nilt
