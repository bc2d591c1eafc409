#pragma once

#include <QStringView>

#include <optional>

namespace nilt::NiltEditableSVGImporter {

// A whole-text decimal number (sign, digits, fraction, exponent), finite.
std::optional<double> parseNumber(QStringView text);
// A number with an optional "px" suffix in any case; no other unit.
std::optional<double> parseLength(QStringView text);

} // namespace nilt::NiltEditableSVGImporter
