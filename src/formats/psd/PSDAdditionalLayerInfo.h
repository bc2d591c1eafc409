#pragma once

#include "document/ImageEditorTextContent.h"
#include "document/styles/ImageEditorBlendMode.h"

#include <QByteArray>
#include <QPointF>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The tagged blocks at the end of a written layer record. Pure; any thread.
namespace nilt::ImageEditorPSDCodec {

// "luni": the name as UTF-16.
void appendUnicodeNameBlock(QByteArray& out, const QString& name);
// "iOpa": fill opacity × 255, rounded and clamped, then three zero bytes.
void appendFillOpacityBlock(QByteArray& out, double fillOpacity);
// "lsct": type 3 alone; types 1 and 2 with "8BIM" and the blend key.
void appendSectionDividerBlock(QByteArray& out, std::uint32_t sectionType, ImageEditorBlendMode blendMode);
// "lspf" when any lock is set: lock all (the top bit) with the three locks
// when fully locked, else the finer flags.
void appendProtectionBlock(QByteArray& out, bool isLocked, bool locksTransparentPixels, bool locksPixels,
                           bool locksPosition);

// The "TySh" payload of a text layer over a frame of the given size whose
// top-left corner is `origin` on the canvas; nothing when the text is empty.
[[nodiscard]] std::optional<QByteArray> typeToolObjectData(const ImageEditorTextContent& content, double frameWidth,
                                                           double frameHeight, QPointF origin = {});

// An opacity as the byte of a record: × 255, rounded half away from zero,
// clamped to 0...255 (not a number gives 0).
[[nodiscard]] std::uint8_t opacityByte(double opacity);

} // namespace nilt::ImageEditorPSDCodec
