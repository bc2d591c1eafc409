#pragma once

#include "platform/EnumNames.h"
#include "platform/JsonFields.h"

#include <QJsonObject>
#include <QSizeF>
#include <QUuid>

namespace nilt {

// `horizontal`: a line from left to right, `position` measured down from the
// top edge (y). `vertical`: top to bottom, measured from the left edge (x).
enum class ImageEditorGuideOrientation {
    horizontal,
    vertical,
};

template <>
struct EnumNames<ImageEditorGuideOrientation> {
    static constexpr std::array<std::string_view, 2> names{"horizontal", "vertical"};
};

// A ruler guide. The constructor neither rounds nor clamps; a NaN position
// never compares equal.
struct ImageEditorGuide {
    QUuid id = QUuid::createUuid();
    ImageEditorGuideOrientation orientation = ImageEditorGuideOrientation::horizontal;
    double position = 0;

    friend bool operator==(const ImageEditorGuide&, const ImageEditorGuide&) = default;
};

// The canvas extent along the guide's axis: the width for a vertical guide,
// the height for a horizontal one.
double guideExtent(ImageEditorGuideOrientation orientation, QSizeF canvasSize);

// Where adding a guide puts it: the proposed position rounded half away from
// zero, clamped to 0 ... the rounded extent.
double placedGuidePosition(ImageEditorGuideOrientation orientation, double proposedPosition, QSizeF canvasSize);

// Whether a stored guide lies on the canvas (0 <= position <= extent; NaN
// never does). The project reader drops the others.
bool isGuideOnCanvas(const ImageEditorGuide& guide, QSizeF canvasSize);

// {"id", "orientation", "position"}, all required.
QJsonObject toJson(const ImageEditorGuide& guide);
template <>
std::expected<ImageEditorGuide, QString> fromJson<ImageEditorGuide>(const QJsonValue& value);

} // namespace nilt
