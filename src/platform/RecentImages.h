#pragma once

#include "platform/PlatformImage.h"

#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

namespace nilt {

// Pictures made of their inputs and kept for the next ask, most recent
// first: at most `count` of them within `bytes` (the newest always kept,
// whatever its size). Asked from any thread; `Key` describes the inputs.
template <typename Key>
class RecentImages {
public:
    RecentImages(std::size_t count, qsizetype bytes) : count_(count), bytes_(bytes) {}

    // The picture of the first key `matches` takes, moved to the front.
    template <typename Matches>
    [[nodiscard]] std::optional<PlatformImage> take(const Matches& matches)
    {
        const std::lock_guard lock(mutex_);
        for (auto it = kept_.begin(); it != kept_.end(); ++it) {
            if (!matches(it->first))
                continue;
            auto hit = std::move(*it);
            kept_.erase(it);
            kept_.push_front(std::move(hit));
            return kept_.front().second;
        }
        return std::nullopt;
    }

    // Kept in front; the oldest past the count or the bytes go.
    void keep(Key key, PlatformImage image)
    {
        const std::lock_guard lock(mutex_);
        kept_.emplace_front(std::move(key), std::move(image));
        qsizetype held = 0;
        for (auto it = kept_.begin(); it != kept_.end(); ++it) {
            held += it->second.bitmap.sizeInBytes();
            if (it != kept_.begin() && (held > bytes_ || std::size_t(it - kept_.begin()) >= count_)) {
                kept_.erase(it, kept_.end());
                break;
            }
        }
    }

private:
    const std::size_t count_;
    const qsizetype bytes_;
    std::mutex mutex_;
    std::deque<std::pair<Key, PlatformImage>> kept_;
};

} // namespace nilt
