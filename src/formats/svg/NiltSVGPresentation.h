#pragma once

#include "document/ImageEditorStrokeCap.h"
#include "document/ImageEditorStrokeJoin.h"
#include "formats/svg/NiltSVGStyleSheet.h"
#include "platform/RGBAColor.h"

#include <QString>

#include <optional>
#include <vector>

namespace nilt::NiltEditableSVGImporter {

// Paint, opacities and stroke settings of the drawable element.

// A colour with alpha 1 (clear for none) and the paint's own alpha.
struct Paint {
    RGBAColor color = RGBAColor::clear();
    double alpha = 0;
};

// The fill and stroke opacities are the paints' own; the element's opacity
// applies to the element drawn as a whole (fill and stroke together), as a
// layer's opacity does.
struct Presentation {
    Paint fill{RGBAColor::black(), 1};
    double fillOpacity = 1;
    Paint stroke;
    double strokeOpacity = 1;
    double opacity = 1;
    double strokeWidth = 1;
    ImageEditorStrokeCap strokeCap = ImageEditorStrokeCap::butt;
    ImageEditorStrokeJoin strokeJoin = ImageEditorStrokeJoin::miter;
    double strokeMiterLimit = 4;
    std::vector<double> strokeDashPattern;
    double strokeDashOffset = 0;
    std::optional<QString> fillRule;

    bool isStroked() const { return strokeOpacity > 0 && strokeWidth > 0; }
    bool isFilled() const { return fillOpacity > 0; }
};

// A colour value: none or transparent, a hex colour, rgb(), rgba(), hsl(),
// hsla() or a name; nothing for text that is no valid colour.
std::optional<Paint> parseColor(const QString& text);

// The presentation of the drawable element from its attributes, style
// attributes, style rules and inheritance; the opacities of the chain
// multiplied. Nothing for a value outside its grammar or limits, or an
// element drawn at opacity 0.
std::optional<Presentation> resolvePresentation(const std::vector<const Element*>& chain, const StyleRules& rules,
                                                double scale);

} // namespace nilt::NiltEditableSVGImporter
