#pragma once

#include <QSizeF>
#include <QString>
#include <QUuid>

namespace nilt {

// The payload of a smart object layer: where its pixels came from.
struct ImageEditorSmartObjectContent {
    QString sourceName;
    QSizeF originalSize; // the placed image's size when it was placed
    QUuid sourceID; // new for every placement

    friend bool operator==(const ImageEditorSmartObjectContent&, const ImageEditorSmartObjectContent&) = default;
};

} // namespace nilt
