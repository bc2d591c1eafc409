#pragma once

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorDocumentLayers.h"
#include "document/ImageEditorShapeContent.h"
#include "document/ImageEditorTextContent.h"
#include "platform/RGBAColor.h"

#include <QByteArray>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QUuid>

#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace nilt {

// Writes the text and shape layers of a document as one self-contained SVG
// text. Text stays live text (the font is named, not outlined); the
// editor's intent that SVG cannot say goes into private "data-nilt-*"
// attributes, which nothing reads back. The caller decides which layers SVG
// can express (export's vector source); the writer writes what it is given.
//
// Every text taken from the document (layer names, font families, the text
// itself) is escaped, so a name like `"><script>` stays character data.
namespace ImageEditorSVGWriter {

// The whole document: the XML declaration, the svg root sized to `rect`,
// then the layers of `layers` (only their ids count; their content is read
// from `document`) inside the groups of `groupIDs`, bottom first. Nothing
// when `rect` is empty or not finite.
[[nodiscard]] std::optional<QByteArray> svgDocumentData(const ImageEditorDocument& document,
                                                        const ImageEditorDocumentLayers& layers,
                                                        const std::set<QUuid>& groupIDs, const QRectF& rect);

// --- the pieces, for the layer walk and for tests -----------------------------

// "%.3f" in the C locale with every ".000" removed: 2 → "2", 2.25 → "2.250".
// A value that is not finite is written 0, so the output stays valid SVG.
[[nodiscard]] QString svgNumber(double value);
// "#RRGGBB" (components rounded half away from zero, kept within 0...255)
// and the colour's alpha beside it.
[[nodiscard]] std::pair<QString, double> svgColor(const RGBAColor& color);
[[nodiscard]] QString svgAttributeEscaped(const QString& text);
[[nodiscard]] QString svgTextEscaped(const QString& text);
// Maps the layer's image coordinates (w × h, each at least 1) onto its frame.
[[nodiscard]] QString svgLayerTransform(const ImageEditorLayer& layer, double w, double h);
[[nodiscard]] QString svgLayerPoint(const ImageEditorLayer& layer, QPointF point);
// The product of the opacities of the layer's enclosing pass-through groups
// (the leading run, innermost first): such a group does not composite as a
// unit, so its opacity is pushed down into what it holds.
[[nodiscard]] double svgPassThroughOpacity(const ImageEditorDocument& document, const ImageEditorLayer& layer);

// One shape layer's defs (gradient or markers) and element. The layer's
// opacity is not in its paint: the layer's group element carries it, so
// fill and stroke fade as one.
[[nodiscard]] QString svgShapeElement(const ImageEditorShapeContent& content, const ImageEditorLayer& layer);
// One text layer's text element, one tspan per line.
[[nodiscard]] QString svgTextElement(const ImageEditorTextContent& content, const ImageEditorLayer& layer);
// The gradient definition and its "url(#...)" reference; nothing for open
// paths, dithered, angle and diamond gradients (the fill colour stands in).
[[nodiscard]] std::optional<std::pair<QString, QString>> svgFillGradient(const ImageEditorShapeContent& sanitized,
                                                                         const ImageEditorLayer& layer);
// The g element of one written layer or group, with its id, name and title;
// a shape layer's opacity (`layer` carries it multiplied by its pass-through
// groups) is the element's.
[[nodiscard]] QString svgGroupElement(const ImageEditorDocument& document, const QString& content,
                                      const ImageEditorLayer& layer);

} // namespace ImageEditorSVGWriter

} // namespace nilt
