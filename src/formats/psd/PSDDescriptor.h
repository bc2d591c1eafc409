#pragma once

#include "document/adjustments/ImageEditorGradientColorStop.h"
#include "document/adjustments/ImageEditorGradientFillContent.h"
#include "formats/psd/PSDDescriptorValue.h"
#include "formats/psd/PSDExportLayer.h"
#include "formats/psd/PSDLayerRecord.h"
#include "formats/psd/PSDReadCursor.h"
#include "platform/RGBAColor.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QPointF>
#include <QStringView>

#include <optional>
#include <vector>

// Action descriptors: the keyed, typed value trees inside the SoCo, GdFl,
// vscg, vstk and TySh blocks. Reading and writing live together so the two
// directions cannot drift apart.
namespace nilt::PSDDescriptors {

// ---- Reading (throws PSDCodecFailure{invalidFile} through the cursor) ----

// One descriptor body without a version: name, class ID, item count, items.
// More than 10,000 items or list elements, an unknown type tag, truncation
// or nesting deeper than the descriptor depth limit fail.
PSDDescriptor readDescriptor(PSDReadCursor& cursor);
PSDDescriptorValue readDescriptorValue(PSDReadCursor& cursor, QStringView typeTag);

// A 32-bit version, then a descriptor; nothing when the bytes do not parse.
std::optional<PSDDescriptor> readVersionedDescriptor(QByteArrayView bytes);

// ---- Interpreting ----

// The item under a four-character key, or its number; nothing when absent
// (or, for the number, of another type).
[[nodiscard]] const PSDDescriptorValue* find(const PSDDescriptor& items, const char* key);
[[nodiscard]] std::optional<double> numberAt(const PSDDescriptor& items, const char* key);

// The colour of a colour object ("Clr ") in the models the format stores
// one in: RGB as "Rd  ", "Grn ", "Bl  " (0...255) or as fractions
// ("redFloat"...), HSB, grey (percent of ink), Lab and CMYK (without a
// profile: ink taken from white). Nothing for a book colour that gives
// none of these, or numbers that are not finite.
std::optional<RGBAColor> colorOf(const PSDDescriptorValue::Object& color);
// The colour of an object, else the first colour found in its nested
// objects.
std::optional<RGBAColor> rgbColor(const PSDDescriptorValue& value);
// One element of a "Clrs" list.
std::optional<ImageEditorGradientColorStop> gradientColorStop(const PSDDescriptorValue& value);

ImageEditorStrokePosition strokePosition(const QString* alignment);
ImageEditorStrokeCap strokeCap(const QString* value);
ImageEditorStrokeJoin strokeJoin(const QString* value);

// The stroke of a vstk payload: a version and a descriptor, or two leading
// words and a descriptor; nothing when neither parses.
std::optional<PSDVectorStrokeInfo> readVectorStroke(QByteArrayView payload);

// ---- Writing ----

// A key, class ID or enumeration text: a 32-bit zero and the four bytes
// when it has exactly four, else a 32-bit length and the bytes.
void appendDescriptorKey(QByteArray& out, QStringView key);
// An item: key, type tag, value.
QByteArray item(QStringView key, QStringView typeTag, const QByteArray& value);
QByteArray doubleValue(double value);
QByteArray integerValue(double value); // rounded half away from zero, clamped to 32 bits
QByteArray booleanValue(bool value);
QByteArray unitFloatValue(QStringView unitTag, double value);
QByteArray enumerationValue(QStringView type, QStringView value);
QByteArray textValue(QStringView text);
QByteArray rawValue(const QByteArray& bytes);
QByteArray listValue(QStringView elementTypeTag, const std::vector<QByteArray>& elements);
// An object body: Unicode name, class ID, item count, items.
QByteArray descriptorObject(QStringView name, QStringView classID, const std::vector<QByteArray>& items);
void appendRGBColorObject(QByteArray& out, const std::vector<QByteArray>& items);
// Version 16, then an object body with the empty name.
void appendVersionedDescriptor(QByteArray& out, QStringView classID, const std::vector<QByteArray>& items);

QByteArray solidColorDescriptor(double red, double green, double blue);
QByteArray gradientFillDescriptor(const ImageEditorGradientFillContent& content, std::optional<QPointF> center);

// A gradient's angle and reverse flag between the file's sense and ours.
// The file measures its angle counter-clockwise with y up (90° runs bottom
// to top) and sweeps an angle gradient counter-clockwise on the screen;
// our renderer measures with y down and sweeps clockwise, so the angle
// turns the other way and an angle gradient runs its stops reversed. The
// same mapping reads and writes: it is its own inverse.
struct GradientDirection {
    double angle = 0;
    bool reverse = false;

    friend bool operator==(const GradientDirection&, const GradientDirection&) = default;
};
[[nodiscard]] GradientDirection mirroredGradientDirection(ImageEditorGradientFillStyle style,
                                                          GradientDirection direction);
QByteArray colorStopObject(const ImageEditorGradientColorStop& stop);
QByteArray transparencyStopObject(const ImageEditorGradientColorStop& stop);
QByteArray vectorStrokeDescriptor(const PSDExportVectorStroke& stroke);
// The whole vstk tagged block, or nothing without a stroke.
void appendVectorStrokeBlock(QByteArray& out, const std::optional<PSDExportVectorStroke>& stroke);

} // namespace nilt::PSDDescriptors
