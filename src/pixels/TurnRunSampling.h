#pragma once

// The sampling of one run of a transformed draw's row, as the raster engine
// samples it: smoothly (its bilinear mix in its own fixed-point steps) or
// from the nearest source pixel.

#include <QImage>

#include <cstdint>

namespace nilt::turnruns {

// A source bitmap's pixels as the runs read them, taken from the image once:
// read through it for every run, each of thousands of layers laid a row at
// a time cost a far read of the image's own data at every row.
struct SourcePixels {
    const uchar* bits = nullptr;
    qsizetype stride = 0;
    int width = 0;
    int height = 0;

    static SourcePixels of(const QImage& image)
    {
        return {image.constBits(), image.bytesPerLine(), image.width(), image.height()};
    }
};

// The source pixels a draw samples: its whole bitmap, or the part of it a
// draw of a source rectangle reads, each coordinate held to these.
struct SampledBounds {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Lays `length` pixels of a run, the first sampled at (fx, fy) and each
// next one a step of (fdx, fdy) on.
void layTurnRun(const SourcePixels& source, const SampledBounds& bounds, std::uint32_t* out, int fx, int fy, int fdx,
                int fdy, int length);

// Lays `length` pixels of a run sampled without smoothing: each the source
// pixel its 16.16 position falls in, held to the source's edge.
void layNearestRun(const SourcePixels& source, const SampledBounds& bounds, std::uint32_t* out, int fx, int fy, int fdx,
                   int fdy, int length);

} // namespace nilt::turnruns
