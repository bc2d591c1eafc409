#pragma once

#include "document/ImageEditorPathAnchor.h"

#include <QChar>
#include <QPointF>
#include <QStringView>

#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace nilt {

// One token of path data: a command letter or a number.
struct NiltSVGPathToken {
    struct Command {
        char16_t letter;
        friend bool operator==(const Command&, const Command&) = default;
    };
    struct Number {
        double value;
        friend bool operator==(const Number&, const Number&) = default;
    };
    std::variant<Command, Number> value;

    friend bool operator==(const NiltSVGPathToken&, const NiltSVGPathToken&) = default;
};

// Subpaths of editable anchors, each of at least two anchors, with a closed
// flag per subpath.
struct NiltSVGPathParseResult {
    std::vector<std::vector<ImageEditorPathAnchor>> subpaths;
    std::vector<bool> subpathClosedStates;
    bool isClosed = false; // every subpath closed

    friend bool operator==(const NiltSVGPathParseResult&, const NiltSVGPathParseResult&) = default;
};

// One cubic piece of an elliptical arc.
struct NiltSVGArcSegment {
    QPointF firstControl;
    QPointF secondControl;
    QPointF end;
};

// SVG path data (a "d" attribute, a vector path of an imported design)
// turned into anchors, every curve kind reduced to cubic segments. Anything
// outside the grammar gives no result at all, never a partial one. Pure; any
// thread.
namespace NiltSVGPathParser {

std::optional<NiltSVGPathParseResult> parse(QStringView text);

// The tokens of the text; an empty text gives an empty list. Nothing for a
// stray letter or character, or a number that does not scan.
std::optional<std::vector<NiltSVGPathToken>> tokenize(QStringView text);

// One number of the path grammar from `start` of the scalars: sign, digits,
// fraction, exponent. The value and the position after it; nothing when no
// number starts there or its value is not finite.
std::optional<std::pair<double, std::size_t>> scanNumber(const std::vector<char32_t>& scalars, std::size_t start);

// The cubic pieces of an arc from `from` to `to`, none spanning more than a
// quarter turn; the last ends exactly at `to`. Empty when the radii are too
// small to give a sweep.
std::vector<NiltSVGArcSegment> arcSegments(QPointF from, QPointF to, double rx, double ry, double rotationDegrees,
                                           bool largeArc, bool sweep);

} // namespace NiltSVGPathParser

} // namespace nilt
