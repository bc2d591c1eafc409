#pragma once

#include "platform/JsonFields.h"

#include <QJsonObject>
#include <QSizeF>
#include <QString>
#include <QUuid>

namespace nilt {

struct ImageEditorSmartObjectContent;

// The file form of a smart object's payload. `sourceID` names the shared
// source image among the document's smart-object sources.
struct ImageEditorProjectSmartObjectContent {
    QString sourceName;
    QSizeF originalSize;
    QUuid sourceID;

    static ImageEditorProjectSmartObjectContent make(const ImageEditorSmartObjectContent& content);

    // Field by field, the size exactly.
    friend bool operator==(const ImageEditorProjectSmartObjectContent& a, const ImageEditorProjectSmartObjectContent& b)
    {
        return a.sourceName == b.sourceName && a.originalSize.width() == b.originalSize.width()
               && a.originalSize.height() == b.originalSize.height() && a.sourceID == b.sourceID;
    }
};

ImageEditorSmartObjectContent smartObjectContent(const ImageEditorProjectSmartObjectContent& projectContent);

// Writes all three keys. Reading requires "sourceName" and "originalSize";
// without "sourceID" the content gets a new identifier on every read, which
// matches no stored source.
QJsonObject toJson(const ImageEditorProjectSmartObjectContent& content);
template <>
std::expected<ImageEditorProjectSmartObjectContent, QString>
fromJson<ImageEditorProjectSmartObjectContent>(const QJsonValue& value);

} // namespace nilt
