#pragma once

#include <cstdint>
#include <cstring>
#include <utility>

namespace nilt {

// The lanes a float form of a blend leaves, gathered from any groups until
// they fill the doubles' lanes and then put back: the doubles give each
// pixel the formula's bytes whatever its neighbours, so a lane costs them a
// sixteenth of their run where the group's doubles cost the whole group.
// `Finish` blends `count` backdrop pixels with their sources in place.
template <typename Finish>
class ImageEditorBlendLeftovers {
public:
    explicit ImageEditorBlendLeftovers(Finish finish) : finish_(std::move(finish)) {}

    // The lanes of the group at `backdrop` set in `lanes`.
    void add(uint8_t* backdrop, const uint8_t* source, unsigned lanes)
    {
        for (; lanes != 0; lanes &= lanes - 1) {
            const int lane = __builtin_ctz(lanes);
            std::memcpy(backdrops_ + 4 * count_, backdrop + 4 * lane, 4);
            std::memcpy(sources_ + 4 * count_, source + 4 * lane, 4);
            places_[count_] = backdrop + 4 * lane;
            if (++count_ == size)
                flush();
        }
    }

    void flush()
    {
        if (count_ == 0)
            return;
        // Transparent sources fill the rest: the doubles leave their backdrop.
        std::memset(sources_ + 4 * count_, 0, size_t(4 * (size - count_)));
        finish_(backdrops_, sources_, size);
        for (int i = 0; i < count_; ++i)
            std::memcpy(places_[i], backdrops_ + 4 * i, 4);
        count_ = 0;
    }

private:
    static constexpr int size = 16;
    Finish finish_;
    int count_ = 0;
    alignas(64) uint8_t backdrops_[4 * size] = {};
    alignas(64) uint8_t sources_[4 * size] = {};
    uint8_t* places_[size] = {};
};

} // namespace nilt
