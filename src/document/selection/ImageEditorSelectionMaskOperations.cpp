/*
 * Edits selection masks by morphology, blur, flood fill and geometry, handing back a new mask and
 * leaving the input as it was. Bytes lie row by row, and any byte other than 0 counts as selected.
 * Grow, shrink, ring and smoothing all rest on morphologyFiltered, which turns partial bytes into
 * 0 or 255. Flips, turns and scaling take the selected box from selectedBoxOf and place bytes
 * relative to it, keeping their values and dropping what leaves the mask. A failing step gives an
 * empty optional, which the combined operations pass on.
 */
#include "document/selection/ImageEditorSelectionMaskOperations.h"

#include "document/selection/ImageEditorSelectionMaskBounds.h"
#include "platform/ParallelRows.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <utility>

namespace nilt::ImageEditorSelectionMaskOperations {
namespace {

using Bounds = ImageEditorSelectionMaskBounds::PixelBounds;

// The sides come from `mask`, so `bytes` must hold exactly width x height of them; nothing here
// checks it.
ImageEditorSelectionMask withBytes(const ImageEditorSelectionMask& mask, std::vector<std::uint8_t> bytes)
{
    return ImageEditorSelectionMask{mask.width, mask.height, SharedBytes(std::move(bytes))};
}

// The box of the selected bytes of a well-formed mask, with its sides;
// nothing for a malformed mask or one with nothing selected.
struct SelectedBox : Bounds {
    qint64 width = 0;
    qint64 height = 0;
};
std::optional<SelectedBox> selectedBoxOf(const ImageEditorSelectionMask& mask)
{
    if (!mask.isWellFormed())
        return std::nullopt;
    const auto box = ImageEditorSelectionMaskBounds::pixelBounds(mask.alpha.span(), mask.width, mask.height, false);
    if (!box)
        return std::nullopt;
    // The bounds are inclusive, hence the 1: columns 3 to 7 are 5 wide.
    return SelectedBox{*box, box->maxX - box->minX + 1, box->maxY - box->minY + 1};
}

// The mask with each selected byte of `box` moved to where `to(x, y)` puts
// it; what lands off the mask is dropped, the rest of the mask cleared.
template <typename To>
ImageEditorSelectionMask movedInBox(const ImageEditorSelectionMask& mask, const SelectedBox& box, To to)
{
    const qint64 w = mask.width;
    const qint64 h = mask.height;
    // A separate output, because source and destination places overlap and a move within one
    // buffer would overwrite bytes not yet read.
    std::vector<std::uint8_t> out(mask.alpha.size(), 0);
    for (qint64 y = box.minY; y <= box.maxY; ++y) {
        for (qint64 x = box.minX; x <= box.maxX; ++x) {
            const std::uint8_t v = mask.alpha[std::size_t(y * w + x)];
            if (v == 0)
                continue;
            // `to` may answer with places off the mask, but should send different pixels to
            // different places, or the later one replaces the earlier.
            const auto [tx, ty] = to(x, y);
            // Column and row are tested apart: a column equal to w would otherwise pass as column
            // 0 of the next row.
            if (tx >= 0 && tx < w && ty >= 0 && ty < h)
                out[std::size_t(ty * w + tx)] = v;
        }
    }
    return withBytes(mask, std::move(out));
}

// The part of `target` that lies on a width × height mask, as inclusive
// columns and rows; nothing when none does.
struct ClippedTarget {
    qint64 x0, y0, x1, y1;
};
std::optional<ClippedTarget> clippedToMask(QRect target, qint64 width, qint64 height)
{
    // Widened before adding so the far edge cannot overflow an int. A target at x -2 and 5 wide on
    // a mask 10 wide gives columns 0 to 2.
    const ClippedTarget c{std::max<qint64>(target.x(), 0), std::max<qint64>(target.y(), 0),
                          std::min(qint64(target.x()) + target.width() - 1, width - 1),
                          std::min(qint64(target.y()) + target.height() - 1, height - 1)};
    if (c.x0 > c.x1 || c.y0 > c.y1)
        return std::nullopt;
    return c;
}

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3. The value must fit a qint64, which
// callers ensure by capping it first.
qint64 roundedAway(double value) { return qint64(std::round(value)); }

// The mask's box stretched onto `target` by nearest sample; what falls
// outside the mask is dropped, the rest of the mask is cleared.
std::vector<std::uint8_t> boxResampled(const ImageEditorSelectionMask& mask, const SelectedBox& box, QRect target)
{
    const qint64 w = mask.width;
    const qint64 bw = box.width;
    const qint64 bh = box.height;
    const qint64 ox = target.x();
    const qint64 oy = target.y();
    const qint64 nw = target.width();
    const qint64 nh = target.height();
    std::vector<std::uint8_t> out(mask.alpha.size(), 0);
    const std::optional<ClippedTarget> clip = clippedToMask(target, w, mask.height);
    if (!clip)
        return out;
    const auto [x0, y0, x1, y1] = *clip;
    for (qint64 y = y0; y <= y1; ++y) {
        // Samples at pixel centres, measured from the target's unclipped origin so that clipping
        // does not shift the picture. A box 2 high on a target 4 high gives 0.25, 0.75, 1.25 and
        // 1.75, so source rows 0, 0, 1, 1. The clamp keeps a rounding error from leaving the box.
        const qint64 sy =
            box.minY
            + std::clamp<qint64>(qint64(std::floor((double(y - oy) + 0.5) / double(nh) * double(bh))), 0, bh - 1);
        for (qint64 x = x0; x <= x1; ++x) {
            const qint64 sx =
                box.minX
                + std::clamp<qint64>(qint64(std::floor((double(x - ox) + 0.5) / double(nw) * double(bw))), 0, bw - 1);
            const std::uint8_t v = mask.alpha[std::size_t(sy * w + sx)];
            if (v != 0)
                out[std::size_t(y * w + x)] = v;
        }
    }
    return out;
}

} // namespace

// Counts the selected pixels in the square of side 2r + 1 around each pixel with a summed-area
// table, so the cost per pixel does not grow with the radius. Expanding needs one selected pixel
// in the square, shrinking needs the square full.
std::optional<ImageEditorSelectionMask> morphologyFiltered(const ImageEditorSelectionMask& mask, qint64 radius,
                                                           bool expand)
{
    if (!mask.isWellFormed())
        return std::nullopt;
    const qint64 w = mask.width;
    const qint64 h = mask.height;
    // Counts of at most w x h fit 32 bits for every mask the editor makes
    // (67,108,864 pixels at most); larger ones are refused, not wrapped.
    if (w * h > qint64(std::numeric_limits<std::uint32_t>::max()))
        return std::nullopt;
    // A radius beyond the larger side gives the same windows as that side,
    // and keeps (2r + 1)^2 far from overflowing.
    const qint64 r = std::min(std::max<qint64>(radius, 1), std::max(w, h));
    // One extra row and column of zeros let a window that starts at row or column 0 be looked up
    // like the others.
    const qint64 stride = w + 1;
    std::vector<std::uint32_t> table(std::size_t(stride * (h + 1)), 0);
    const std::uint8_t* in = mask.alpha.data();
    for (qint64 y = 0; y < h; ++y) {
        std::uint32_t rowCount = 0;
        const std::uint8_t* row = in + y * w;
        std::uint32_t* above = table.data() + y * stride;
        std::uint32_t* here = above + stride;
        for (qint64 x = 0; x < w; ++x) {
            rowCount += row[x] != 0 ? 1u : 0u;
            // After this, here[x + 1] is the number of selected pixels in rows 0 to y and columns
            // 0 to x. It needs the row above finished, so rows go from top to bottom.
            here[x + 1] = above[x + 1] + rowCount;
        }
    }
    // The area of a window not cut by the mask's edge. A cut window cannot reach it, so shrinking
    // treats what lies outside the mask as unselected: with r = 1 the full area is 9, while a
    // corner window holds at most 4 pixels.
    const qint64 fullArea = (2 * r + 1) * (2 * r + 1);
    std::vector<std::uint8_t> out(std::size_t(w * h), 0);
    for (qint64 y = 0; y < h; ++y) {
        const qint64 y0 = std::max<qint64>(y - r, 0);
        // The far edge is exclusive, to match the table's shifted index.
        const qint64 y1 = std::min(y + r, h - 1) + 1;
        const std::uint32_t* top = table.data() + y0 * stride;
        const std::uint32_t* bottom = table.data() + y1 * stride;
        std::uint8_t* outRow = out.data() + y * w;
        for (qint64 x = 0; x < w; ++x) {
            const qint64 x0 = std::max<qint64>(x - r, 0);
            const qint64 x1 = std::min(x + r, w - 1) + 1;
            // All up to the lower right corner, less the part to the left and the part above, plus
            // the corner taken off twice. Widened to signed because the running value can dip
            // below 0.
            const qint64 count = qint64(bottom[x1]) - qint64(bottom[x0]) - qint64(top[x1]) + qint64(top[x0]);
            outRow[x] = (expand ? count > 0 : count == fullArea) ? 255 : 0;
        }
    }
    return withBytes(mask, std::move(out));
}

std::optional<ImageEditorSelectionMask> dilated(const ImageEditorSelectionMask& mask, qint64 radius)
{
    return morphologyFiltered(mask, radius, true);
}

std::optional<ImageEditorSelectionMask> eroded(const ImageEditorSelectionMask& mask, qint64 radius)
{
    return morphologyFiltered(mask, radius, false);
}

std::vector<std::uint8_t> boxBlurPass(std::span<const std::uint8_t> bytes, qint64 width, qint64 height, qint64 radius,
                                      bool alongRows)
{
    // Starts as a copy so that an unusable size or a radius of 0 or less returns the input
    // unchanged.
    std::vector<std::uint8_t> out(bytes.begin(), bytes.end());
    if (radius <= 0 || width <= 0 || height <= 0 || qint64(bytes.size()) != width * height)
        return out;
    // Past 2^40 every window sum is far below the divisor: the result is 0
    // either way, and the divisor cannot overflow.
    const qint64 divisor = 2 * std::min<qint64>(radius, qint64(1) << 40) + 1;
    if (!alongRows) {
        // Columns run as one sum per column, advanced a whole row at a time,
        // so the pass reads memory in order like the row pass does.
        const qint64 r = std::min(radius, height);
        std::vector<qint64> sums(std::size_t(width), 0);
        // The window of row 0: rows 0 to r, as far as they exist.
        for (qint64 y = 0; y <= std::min(r, height - 1); ++y) {
            const std::uint8_t* row = bytes.data() + y * width;
            for (qint64 x = 0; x < width; ++x)
                sums[std::size_t(x)] += row[x];
        }
        for (qint64 y = 0; y < height; ++y) {
            if (y > 0) {
                // Moving to row y drops row y - r - 1 and takes in row y + r. With r = 2, row 5
                // sums rows 3 to 7, so row 2 leaves and row 7 enters.
                if (y - r - 1 >= 0) {
                    const std::uint8_t* leaving = bytes.data() + (y - r - 1) * width;
                    for (qint64 x = 0; x < width; ++x)
                        sums[std::size_t(x)] -= leaving[x];
                }
                if (y + r < height) {
                    const std::uint8_t* entering = bytes.data() + (y + r) * width;
                    for (qint64 x = 0; x < width; ++x)
                        sums[std::size_t(x)] += entering[x];
                }
            }
            std::uint8_t* target = out.data() + y * width;
            for (qint64 x = 0; x < width; ++x)
                target[x] = std::uint8_t(std::clamp<qint64>(sums[std::size_t(x)] / divisor, 0, 255));
        }
        return out;
    }
    // The same sliding window as above, here with one running sum for each row.
    const qint64 r = std::min(radius, width);
    for (qint64 line = 0; line < height; ++line) {
        const std::uint8_t* in = bytes.data() + line * width;
        std::uint8_t* target = out.data() + line * width;
        qint64 sum = 0;
        for (qint64 i = 0; i <= std::min(r, width - 1); ++i)
            sum += in[i];
        for (qint64 i = 0; i < width; ++i) {
            if (i > 0) {
                if (i - r - 1 >= 0)
                    sum -= in[i - r - 1];
                if (i + r < width)
                    sum += in[i + r];
            }
            target[i] = std::uint8_t(std::clamp<qint64>(sum / divisor, 0, 255));
        }
    }
    return out;
}

std::optional<ImageEditorSelectionMask> boxBlurred(const ImageEditorSelectionMask& mask, qint64 radius)
{
    if (!mask.isWellFormed())
        return std::nullopt;
    const qint64 w = mask.width;
    const qint64 h = mask.height;
    const std::optional<SelectedBox> box = selectedBoxOf(mask);
    // An empty selection is a valid input and blurs to an empty mask; just a malformed one gives
    // nothing.
    if (!box)
        return withBytes(mask, std::vector<std::uint8_t>(mask.alpha.size(), 0));
    // The same two passes as boxBlurPass gives, over only the selected box
    // and the reach of the blur around it, in bands over the helper threads:
    // a feather of a canvas-sized selection blurred sixteen million bytes
    // twice in one turn of the window. Outside that reach every sum is of
    // zeros. The window of a pass is cut at the mask's edge, as there.
    const qint64 r = std::max<qint64>(radius, 1);
    // Taken from the uncapped radius, while the reach below is capped to the mask's sides. Using
    // rx or ry here would brighten the result for large radii.
    const qint64 divisor = 2 * std::min<qint64>(r, qint64(1) << 40) + 1;
    const qint64 rx = std::min(r, w);
    const qint64 ry = std::min(r, h);
    // The columns and rows where the blurred result can differ from 0: the selected box widened by
    // the reach and cut at the mask.
    const qint64 x0 = std::max<qint64>(box->minX - rx, 0);
    const qint64 x1 = std::min(box->maxX + rx, w - 1);
    const qint64 y0 = std::max<qint64>(box->minY - ry, 0);
    const qint64 y1 = std::min(box->maxY + ry, h - 1);
    const std::uint8_t* in = mask.alpha.span().data();
    // The row pass keeps only the box's rows and the columns it reaches.
    const qint64 cw = x1 - x0 + 1;
    std::vector<std::uint8_t> rows(std::size_t(cw * box->height));
    constexpr int blurBandRows = 64;
    // Each band reads the shared input and writes just its own lines of `rows`, so bands may
    // finish in any order.
    parallelRows(int(box->height), blurBandRows, [&](int first, int end) {
        for (qint64 line = first; line < end; ++line) {
            const std::uint8_t* source = in + (box->minY + line) * w;
            std::uint8_t* target = rows.data() + line * cw - x0;
            qint64 sum = 0;
            // The window of the first output column, summed afresh for each line so that no line
            // depends on another.
            for (qint64 i = std::max<qint64>(x0 - rx, 0); i <= std::min(x0 + rx, w - 1); ++i)
                sum += source[i];
            for (qint64 i = x0; i <= x1; ++i) {
                if (i > x0) {
                    if (i - rx - 1 >= 0)
                        sum -= source[i - rx - 1];
                    if (i + rx < w)
                        sum += source[i + rx];
                }
                target[i] = std::uint8_t(std::clamp<qint64>(sum / divisor, 0, 255));
            }
        }
    });
    std::vector<std::uint8_t> out(mask.alpha.size(), 0);
    // Columns in bands of their own, each a sum per column advanced a row at
    // a time, so every band reads memory in order; the rows above and below
    // the box add nothing.
    const auto rowOf = [&](qint64 y, qint64 c0) { return rows.data() + (y - box->minY) * cw + (c0 - x0); };
    constexpr int blurBandColumns = 256;
    // Reads what the row pass wrote, so it must come after it. Bands write separate columns of
    // `out`.
    parallelRows(int(cw), blurBandColumns, [&](int first, int end) {
        const qint64 c0 = x0 + first;
        const qint64 count = end - first;
        std::vector<qint64> sums(std::size_t(count), 0);
        for (qint64 y = std::max(y0 - ry, box->minY); y <= std::min(y0 + ry, box->maxY); ++y) {
            const std::uint8_t* row = rowOf(y, c0);
            for (qint64 x = 0; x < count; ++x)
                sums[std::size_t(x)] += row[x];
        }
        for (qint64 y = y0; y <= y1; ++y) {
            if (y > y0) {
                // A row outside the box was not added, so it must not be subtracted. With box rows
                // 10 to 12 and ry = 2, output runs over rows 8 to 14: row 8 starts with row 10
                // alone, and at row 13 row 10 leaves while row 15 is passed over.
                if (const qint64 leaving = y - ry - 1; leaving >= box->minY && leaving <= box->maxY) {
                    const std::uint8_t* row = rowOf(leaving, c0);
                    for (qint64 x = 0; x < count; ++x)
                        sums[std::size_t(x)] -= row[x];
                }
                if (const qint64 entering = y + ry; entering >= box->minY && entering <= box->maxY) {
                    const std::uint8_t* row = rowOf(entering, c0);
                    for (qint64 x = 0; x < count; ++x)
                        sums[std::size_t(x)] += row[x];
                }
            }
            std::uint8_t* target = out.data() + y * w + c0;
            for (qint64 x = 0; x < count; ++x)
                target[x] = std::uint8_t(std::clamp<qint64>(sums[std::size_t(x)] / divisor, 0, 255));
        }
    });
    return withBytes(mask, std::move(out));
}

// Keeps what growing covers and shrinking does not, so the ring lies on both sides of the edge.
// For a large selection over columns 10 to 19 and width 2, grown is 8 to 21 and shrunk 12 to 17,
// which leaves 8 to 11 and 18 to 21.
std::optional<ImageEditorSelectionMask> borderRing(const ImageEditorSelectionMask& mask, qint64 width)
{
    const std::optional<ImageEditorSelectionMask> outer = dilated(mask, width);
    const std::optional<ImageEditorSelectionMask> inner = eroded(mask, width);
    if (!outer || !inner || outer->alpha.size() != inner->alpha.size())
        return std::nullopt;
    std::vector<std::uint8_t> out(outer->alpha.size(), 0);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = inner->alpha[i] < outer->alpha[i] ? 255 : 0;
    return withBytes(mask, std::move(out));
}

// Grow then shrink closes narrow gaps and notches; shrink then grow removes thin spurs and specks.
// The order matters, since closing first can join fragments that the second half would otherwise
// remove. The radius is held to 1 to 16, so 40 works as 16.
std::optional<ImageEditorSelectionMask> smoothed(const ImageEditorSelectionMask& mask, qint64 radius)
{
    const qint64 r = std::clamp<qint64>(radius, 1, 16);
    std::optional<ImageEditorSelectionMask> result = dilated(mask, r);
    if (result)
        result = eroded(*result, r);
    if (result)
        result = eroded(*result, r);
    if (result)
        result = dilated(*result, r);
    return result;
}

// Floods the unselected area inward from the mask's border; an unselected pixel the flood does not
// reach is enclosed and becomes 255. Selected pixels keep their bytes, partial ones included.
std::optional<ImageEditorSelectionMask> holesFilled(const ImageEditorSelectionMask& mask)
{
    if (!mask.isWellFormed())
        return std::nullopt;
    const qint64 w = mask.width;
    const qint64 h = mask.height;
    const std::uint8_t* in = mask.alpha.data();
    std::vector<std::uint8_t> reached(std::size_t(w * h), 0);
    std::vector<qint64> queue;
    const auto seed = [&](qint64 x, qint64 y) {
        const qint64 i = y * w + x;
        // Marked when queued, not when visited, so a pixel enters the queue once even if several
        // neighbours, or two border loops at a corner, offer it.
        if (in[i] == 0 && !reached[std::size_t(i)]) {
            reached[std::size_t(i)] = 1;
            queue.push_back(i);
        }
    };
    for (qint64 x = 0; x < w; ++x) {
        seed(x, 0);
        seed(x, h - 1);
    }
    for (qint64 y = 0; y < h; ++y) {
        seed(0, y);
        seed(w - 1, y);
    }
    // The queue grows while it is walked, so the size is read anew each time and entries are
    // reached by index, which survives a reallocation.
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const qint64 i = queue[head];
        const qint64 x = i % w;
        const qint64 y = i / w;
        // Steps go to the four side neighbours and not diagonally, so an outline whose pixels
        // touch just at their corners still encloses a hole.
        if (x > 0)
            seed(x - 1, y);
        if (x + 1 < w)
            seed(x + 1, y);
        if (y > 0)
            seed(x, y - 1);
        if (y + 1 < h)
            seed(x, y + 1);
    }
    std::vector<std::uint8_t> out = mask.alpha.toVector();
    bool changed = false;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (out[i] == 0 && !reached[i]) {
            out[i] = 255;
            changed = true;
        }
    }
    return changed ? withBytes(mask, std::move(out)) : mask;
}

// Collects each group of selected pixels joined by sides or corners and clears the groups of
// `threshold` pixels or fewer.
std::optional<ImageEditorSelectionMask> speckleRemoved(const ImageEditorSelectionMask& mask, qint64 threshold)
{
    if (!mask.isWellFormed())
        return std::nullopt;
    // A threshold of 0 or less works as 1, so lone pixels are removed in any case.
    const qint64 limit = std::max<qint64>(threshold, 1);
    const qint64 w = mask.width;
    const qint64 h = mask.height;
    const std::uint8_t* in = mask.alpha.data();
    std::vector<std::uint8_t> visited(std::size_t(w * h), 0);
    std::vector<std::uint8_t> out = mask.alpha.toVector();
    std::vector<qint64> component;
    bool changed = false;
    for (qint64 start = 0; start < w * h; ++start) {
        if (in[start] == 0 || visited[std::size_t(start)])
            continue;
        component.clear();
        component.push_back(start);
        visited[std::size_t(start)] = 1;
        for (std::size_t head = 0; head < component.size(); ++head) {
            const qint64 x = component[head] % w;
            const qint64 y = component[head] / w;
            // The block of 3 by 3 around the pixel, cut at the mask's edge. It includes the pixel
            // itself, which is already marked visited.
            for (qint64 ny = std::max<qint64>(y - 1, 0); ny <= std::min(y + 1, h - 1); ++ny) {
                for (qint64 nx = std::max<qint64>(x - 1, 0); nx <= std::min(x + 1, w - 1); ++nx) {
                    const qint64 n = ny * w + nx;
                    if (in[n] != 0 && !visited[std::size_t(n)]) {
                        visited[std::size_t(n)] = 1;
                        component.push_back(n);
                    }
                }
            }
        }
        // The limit is inclusive: with 4, a group of 4 pixels goes and one of 5 stays.
        if (qint64(component.size()) <= limit) {
            // Clearing touches `out` alone; the search goes on reading `in`, so a removed group
            // cannot affect later ones.
            for (const qint64 i : component)
                out[std::size_t(i)] = 0;
            changed = true;
        }
    }
    return changed ? withBytes(mask, std::move(out)) : mask;
}

std::optional<std::vector<std::uint8_t>> translatedAlpha(std::span<const std::uint8_t> alpha, qint64 width,
                                                         qint64 height, double dx, double dy, double canvasWidth,
                                                         double canvasHeight)
{
    // The division tests for overflow before width and height are multiplied, and needs height
    // above 0, which the earlier conditions ensure.
    if (width <= 0 || height <= 0 || width > std::numeric_limits<qint64>::max() / height
        || qint64(alpha.size()) != width * height || !std::isfinite(dx) || !std::isfinite(dy)
        || !std::isfinite(canvasWidth) || !std::isfinite(canvasHeight) || canvasWidth <= 0 || canvasHeight <= 0)
        return std::nullopt;
    // Converts the offset from canvas units to whole mask pixels. On a canvas 200 wide with a mask
    // 100 wide, 15 gives 7.5 and so 8. A canvas side below 1 counts as 1.
    const double fx = std::round(dx / std::max(canvasWidth, 1.0) * double(width));
    const double fy = std::round(dy / std::max(canvasHeight, 1.0) * double(height));
    // Compared as doubles, before the conversion to an integer, because a huge or overflowed shift
    // would not fit one. A shift past the mask gives a cleared mask, not a failure.
    if (std::abs(fx) >= double(width) || std::abs(fy) >= double(height))
        return std::vector<std::uint8_t>(alpha.size(), 0);
    const qint64 sx = qint64(fx);
    const qint64 sy = qint64(fy);
    if (sx == 0 && sy == 0)
        return std::vector<std::uint8_t>(alpha.begin(), alpha.end());
    std::vector<std::uint8_t> out(alpha.size(), 0);
    // Each row moves as one run. With width 10, a shift of 3 copies 7 bytes from column 0 to
    // column 3, and a shift of -3 copies 7 from column 3 to column 0.
    const qint64 runLength = width - std::abs(sx);
    for (qint64 i = 0; i < height - std::abs(sy); ++i) {
        const std::uint8_t* from = alpha.data() + (std::max<qint64>(-sy, 0) + i) * width + std::max<qint64>(-sx, 0);
        std::uint8_t* to = out.data() + (std::max<qint64>(sy, 0) + i) * width + std::max<qint64>(sx, 0);
        std::copy(from, from + runLength, to);
    }
    return out;
}

// A mask whose byte count does not match its sides is refused inside translatedAlpha, so there is
// no check here.
std::optional<ImageEditorSelectionMask> translated(const ImageEditorSelectionMask& mask, double dx, double dy,
                                                   double canvasWidth, double canvasHeight)
{
    std::optional<std::vector<std::uint8_t>> bytes =
        translatedAlpha(mask.alpha.span(), mask.width, mask.height, dx, dy, canvasWidth, canvasHeight);
    if (!bytes)
        return std::nullopt;
    return withBytes(mask, std::move(*bytes));
}

// Copies the bytes one for one into a mask of the new canvas's size, cutting what falls outside. A
// malformed mask or an offset that is not finite still yields a mask of that size, all 0.
ImageEditorSelectionMask placedOnCanvas(const ImageEditorSelectionMask& mask, QSizeF oldCanvas, QSizeF newCanvas,
                                        double dx, double dy)
{
    // Holds a side between 1 and 1e9, with 1 for a value that is not finite, so that the rounding
    // stays defined.
    const auto side = [](double value) {
        return std::isfinite(value) ? std::max<qint64>(qint64(std::llround(std::min(value, 1e9))), 1) : qint64(1);
    };
    const qint64 nw = side(newCanvas.width());
    const qint64 nh = side(newCanvas.height());
    std::vector<std::uint8_t> out(std::size_t(nw * nh), 0);
    if (mask.isWellFormed() && std::isfinite(dx) && std::isfinite(dy)) {
        const qint64 w = mask.width;
        const qint64 h = mask.height;
        const qint64 mx = std::llround(double(w) * dx / std::max(oldCanvas.width(), 1.0));
        const qint64 my = std::llround(double(h) * dy / std::max(oldCanvas.height(), 1.0));
        // The source columns that land on the new mask. With w = 100, nw = 80 and mx = -30,
        // columns 30 to 99 go to 0 to 69.
        const qint64 fromX = std::max<qint64>(0, -mx);
        const qint64 toX = std::min<qint64>(w, nw - mx);
        // The test of fromX against toX keeps a mask moved wholly off sideways from giving the
        // copy a negative length.
        for (qint64 y = std::max<qint64>(0, -my); y < std::min<qint64>(h, nh - my) && fromX < toX; ++y) {
            const std::uint8_t* from = mask.alpha.data() + y * w + fromX;
            std::copy(from, from + (toX - fromX), out.data() + (y + my) * nw + fromX + mx);
        }
    }
    return ImageEditorSelectionMask{nw, nh, SharedBytes(std::move(out))};
}

// Mirrors within the selected box rather than the whole mask, so the selection stays in place: in
// a box over columns 10 to 14, column 10 goes to 24 - 10 = 14.
std::optional<ImageEditorSelectionMask> flipped(const ImageEditorSelectionMask& mask, bool horizontal)
{
    const std::optional<SelectedBox> box = selectedBoxOf(mask);
    if (!box)
        return std::nullopt;
    return movedInBox(mask, *box, [&](qint64 x, qint64 y) {
        return horizontal ? std::pair(box->minX + box->maxX - x, y) : std::pair(x, box->minY + box->maxY - y);
    });
}

std::optional<ImageEditorSelectionMask> rotatedQuarterTurns(const ImageEditorSelectionMask& mask, qint64 quarterTurns)
{
    // The remainder of a negative number is negative or 0 in C++, so 4 is added and the remainder
    // taken again: -1 becomes 3.
    const qint64 q = ((quarterTurns % 4) + 4) % 4;
    // Answered before the box is looked for, so no turn returns even an empty mask as it is, while
    // a real turn of one gives nothing.
    if (q == 0)
        return mask;
    const std::optional<SelectedBox> box = selectedBoxOf(mask);
    if (!box)
        return std::nullopt;
    // The turned box keeps its top left corner and swaps its sides for odd turns, so a long box
    // can run off the mask and be cut. One turn is clockwise: in a box 3 wide and 2 high the top
    // left pixel goes to column 1, row 0; three turns send it to column 0, row 2.
    return movedInBox(mask, *box, [&](qint64 x, qint64 y) {
        const qint64 u = x - box->minX;
        const qint64 t = y - box->minY;
        if (q == 1)
            return std::pair(box->minX + box->height - 1 - t, box->minY + u);
        if (q == 2)
            return std::pair(box->maxX - u, box->maxY - t);
        return std::pair(box->minX + t, box->minY + box->width - 1 - u);
    });
}

std::optional<ScaledMask> scaledAboutCenter(const ImageEditorSelectionMask& mask, double factor)
{
    if (!std::isfinite(factor) || !(factor > 0))
        return std::nullopt;
    const std::optional<SelectedBox> box = selectedBoxOf(mask);
    if (!box)
        return std::nullopt;
    const qint64 w = mask.width;
    const qint64 h = mask.height;
    // Sizes beyond any mask side are clipped below anyway; the cap keeps the
    // conversion defined for absurd factors.
    const double limit = double(std::max(w, h)) * 4 + 4;
    // At least one pixel remains, however small the factor.
    const qint64 nw = std::max<qint64>(1, roundedAway(std::min(factor * double(box->width), limit)));
    const qint64 nh = std::max<qint64>(1, roundedAway(std::min(factor * double(box->height), limit)));
    // Places the new box around the old one's centre. Columns 10 to 19 doubled are 20 wide and
    // start at 14.5 - 9.5 = 5, ending at 24; halved they are 5 wide and start at 12.5, rounded to
    // 13.
    const qint64 ox = roundedAway(double(box->minX + box->maxX) / 2 - double(nw - 1) / 2);
    const qint64 oy = roundedAway(double(box->minY + box->maxY) / 2 - double(nh - 1) / 2);
    const QRect target{int(ox), int(oy), int(nw), int(nh)};
    if (!clippedToMask(target, w, h))
        return std::nullopt;
    // Returned with the box before and after scaling; the second is not clipped and may reach
    // beyond the mask.
    return ScaledMask{withBytes(mask, boxResampled(mask, *box, target)),
                      QRect(int(box->minX), int(box->minY), int(box->width), int(box->height)), target};
}

std::optional<ImageEditorSelectionMask> scaled(const ImageEditorSelectionMask& mask, double factor)
{
    // A factor of 0, below 0 or NaN leaves the mask unchanged, unlike in scaledAboutCenter.
    // Infinity passes this test and is refused there, giving nothing.
    if (!(factor > 0))
        return mask;
    std::optional<ScaledMask> result = scaledAboutCenter(mask, factor);
    if (!result)
        return std::nullopt;
    return std::move(result->mask);
}

std::optional<ImageEditorSelectionMask> fittedToCanvas(const ImageEditorSelectionMask& mask)
{
    const std::optional<SelectedBox> box = selectedBoxOf(mask);
    if (!box)
        return std::nullopt;
    // Stretches the selected box over the whole mask, each side by its own ratio, so proportions
    // are not kept.
    return withBytes(mask, boxResampled(mask, *box, QRect(0, 0, int(mask.width), int(mask.height))));
}

} // namespace nilt::ImageEditorSelectionMaskOperations
