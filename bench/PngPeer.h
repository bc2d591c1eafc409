#pragma once

// The yardsticks the PNG benchmarks measure against: libpng used the plain
// way, straight RGBA rows in and out with no alpha conversion, and a run of
// such jobs spread over threads. Errors only have to be noticed, not worded.

#include <png.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csetjmp>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace nilt::bench {

struct PngPeerImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba; // straight, 4 bytes a pixel, rows packed
};

namespace detail {

struct MemorySource {
    const unsigned char* data;
    size_t size;
    size_t position;
};

inline void readMemory(png_structp png, png_bytep out, size_t length)
{
    auto* source = static_cast<MemorySource*>(png_get_io_ptr(png));
    if (length > source->size - source->position)
        png_error(png, "truncated");
    std::memcpy(out, source->data + source->position, length);
    source->position += length;
}

inline void appendMemory(png_structp png, png_bytep data, size_t length)
{
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

inline void flushNothing(png_structp) {}

inline bool decodeInto(png_structp png, png_infop info, MemorySource* source, PngPeerImage* image)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, source, readMemory);
    png_read_info(png, info);
    if (png_get_color_type(png, info) == PNG_COLOR_TYPE_RGB)
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    image->width = int(png_get_image_width(png, info));
    image->height = int(png_get_image_height(png, info));
    image->rgba.resize(size_t(image->width) * size_t(image->height) * 4);
    for (int y = 0; y < image->height; ++y)
        png_read_row(png, image->rgba.data() + size_t(y) * size_t(image->width) * 4, nullptr);
    png_read_end(png, nullptr);
    return true;
}

inline bool encodeFrom(png_structp png, png_infop info, const PngPeerImage* image, int level,
                       std::vector<unsigned char>* out)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, out, appendMemory, flushNothing);
    png_set_compression_level(png, level);
    png_set_IHDR(png, info, png_uint_32(image->width), png_uint_32(image->height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    for (int y = 0; y < image->height; ++y)
        png_write_row(png, image->rgba.data() + size_t(y) * size_t(image->width) * 4);
    png_write_end(png, info);
    return true;
}

} // namespace detail

inline bool libpngDecode(const unsigned char* data, size_t size, PngPeerImage& image)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    detail::MemorySource source{data, size, 0};
    const bool ok = detail::decodeInto(png, info, &source, &image);
    png_destroy_read_struct(&png, &info, nullptr);
    return ok;
}

inline std::vector<unsigned char> libpngEncode(const PngPeerImage& image, int level)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<unsigned char> out;
    if (!detail::encodeFrom(png, info, &image, level, &out))
        out.clear();
    png_destroy_write_struct(&png, &info);
    return out;
}

// `work(index)` for every index below `count` on `threads` threads.
inline void onThreads(int count, int threads, const std::function<void(int)>& work)
{
    std::atomic<int> next{0};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            for (int index = next++; index < count; index = next++)
                work(index);
        });
    for (std::thread& thread : pool)
        thread.join();
}

inline double secondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Ours and the peer in turn, `rounds` times, keeping each one's best: rounds
// that alternate and keep the minimum stand up to a busy machine. Returns
// {ours, peer} in seconds.
inline std::pair<double, double> bestOfAlternating(int rounds, const std::function<void()>& ours,
                                                   const std::function<void()>& peer)
{
    double bestOurs = 1e300;
    double bestPeer = 1e300;
    for (int round = 0; round < rounds; ++round) {
        bestOurs = std::min(bestOurs, secondsOf(ours));
        bestPeer = std::min(bestPeer, secondsOf(peer));
    }
    return {bestOurs, bestPeer};
}

} // namespace nilt::bench
