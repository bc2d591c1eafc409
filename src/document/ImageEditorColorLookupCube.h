#pragma once

#include "platform/JsonFields.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <expected>
#include <optional>

namespace nilt {

// A three-dimensional colour table read from a `.cube` file. `values` holds
// dimension³ rows of (red, green, blue), red index fastest, then green, then
// blue: lattice point (r, g, b) starts at 3 × (r + N·g + N²·b).
// The values are implicitly shared: a table can hold 786,432 numbers and
// every document copy (undo keeps whole copies) carries the settings.
struct ImageEditorColorLookupCube {
    QString name;
    qint64 dimension = 0;
    QList<double> values;

    // The reader and the normaliser never make a table with more lattice
    // points per axis than this.
    static constexpr qint64 maximumDimension = 64;
    // Texts longer than this are refused before any line is read; a 64-point
    // table written with generous precision stays well below it.
    static constexpr qsizetype maximumTextLength = 16 * 1024 * 1024;
    // A size line above this refuses the file outright.
    static constexpr qint64 maximumDeclaredDimension = 256;

    static ImageEditorColorLookupCube empty() { return {}; }

    // dimension ≥ 2 and exactly dimension³ × 3 values (a count that would
    // overflow 64 bits is invalid).
    [[nodiscard]] bool isValid() const;

    // The normalising constructor: the dimension capped at 64; when the value
    // count then matches, the name trimmed and every value clamped to 0...1
    // (NaN becomes 1); otherwise the untouched name with dimension 0 and no
    // values.
    static ImageEditorColorLookupCube make(QString name, qint64 dimension, QList<double> values);

    // Reads `.cube` text; nothing unless the result is valid. Keywords are
    // matched without regard to case; DOMAIN lines are ignored; rows are
    // clamped. Texts over `maximumTextLength` and sizes over
    // `maximumDeclaredDimension` read as nothing.
    static std::optional<ImageEditorColorLookupCube> parse(const QString& text, const QString& defaultName);

    // Values compare as numbers (QList compares doubles bytewise, which
    // would make NaN equal itself and 0 differ from -0).
    friend bool operator==(const ImageEditorColorLookupCube& a, const ImageEditorColorLookupCube& b)
    {
        return a.name == b.name && a.dimension == b.dimension
               && std::equal(a.values.cbegin(), a.values.cend(), b.values.cbegin(), b.values.cend());
    }
};

// The normalised copy (the settings' normaliser passes its cube through this).
ImageEditorColorLookupCube normalized(const ImageEditorColorLookupCube& cube);

// Stored form: "name", "dimension", "values", all required; no validity check
// and no normalisation on reading.
QJsonObject toJson(const ImageEditorColorLookupCube& cube);
template <>
std::expected<ImageEditorColorLookupCube, QString> fromJson<ImageEditorColorLookupCube>(const QJsonValue& value);

} // namespace nilt
