#pragma once

#include <QByteArray>
#include <QImage>

// Another renderer's view of an SVG text, to hold ours against: rsvg-convert
// (librsvg) where it is installed.
namespace nilt::test {

[[nodiscard]] bool hasPeerSVGRenderer();

// The SVG drawn by rsvg-convert at its own size; a null image when the
// renderer fails (a test failure is recorded).
[[nodiscard]] QImage peerRenderedSVG(const QByteArray& svg);

// How many pixels of two images of one size differ by more than
// `tolerance` in some premultiplied channel; -1 when the sizes differ.
[[nodiscard]] int differingPixels(const QImage& a, const QImage& b, int tolerance);

} // namespace nilt::test
