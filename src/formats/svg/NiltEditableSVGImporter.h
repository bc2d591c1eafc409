#pragma once

#include "platform/RGBAColor.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <map>
#include <optional>
#include <set>

// The fixed vocabulary of the editable SVG importer: how much it reads, the
// colour names it knows, the style properties a declaration may set and the
// element names a style sheet may select. A file that needs anything outside
// these is refused as a whole, never half-imported.
namespace nilt::NiltEditableSVGImporter {

// The most bytes of SVG data read; larger (or empty) data is refused before
// it is parsed.
inline constexpr qint64 maximumInputByteCount = 2'097'152;

// The longest path outline imported (the sum of its edges, in layer
// pixels): drawing costs about the length, and this much takes a fraction
// of a second, while a path crossing a 16384-pixel layer a thousand times
// still fits.
inline constexpr double maximumPathLength = 16'777'216;

// What drawing a path costs the rasteriser, in units of about 2.5 ns on a
// desktop core: each edge crossing a pixel row looks among the cells that
// row holds already (at most the layer's width), each cell is written, a
// flat edge is walked along its whole run at every row it spans, and each
// stroked segment makes its joins. Dense scribbles cost far more than their
// length says.
inline constexpr double pathDrawingCostPerCell = 6;
inline constexpr double pathDrawingCostPerSweptCell = 40;
inline constexpr double pathDrawingCostPerStrokedSegment = 3000;
// The most a path imported may cost: about a quarter of a second.
inline constexpr double maximumPathDrawingCost = 1e8;

// Whether data of this many bytes may be imported at all.
constexpr bool acceptsInputByteCount(qint64 byteCount) { return byteCount > 0 && byteCount <= maximumInputByteCount; }

// The 148 named colours of CSS Color Level 4 (SVG 1.1's 147 and
// "rebeccapurple"), lower case, as 0xRRGGBB. "transparent" and
// "currentcolor" are not names here: the colour parser handles them first.
// Each table is built once on first use (thread-safe) and never changes.
const std::map<QString, quint32>& namedColors();

// The 13 presentation properties a declaration may set, lower case.
const std::set<QString>& supportedPresentationProperties();

// The 9 element names a style sheet may use as type selectors, lower case.
const std::set<QString>& supportedTypeSelectorElements();

// The opaque colour of a named colour. The text is trimmed and lower-cased
// first; a miss gives none.
std::optional<RGBAColor> namedColor(QStringView text);

// A declaration block (a style attribute or a rule's body) as property name
// to value. None when any declaration lacks ":", names a property outside
// supportedPresentationProperties, has an empty value or carries
// "!important": the whole block is then invalid. A later declaration of a
// property replaces an earlier one; empty pieces between ";" are skipped.
std::optional<std::map<QString, QString>> parseDeclarations(QStringView text);

} // namespace nilt::NiltEditableSVGImporter
