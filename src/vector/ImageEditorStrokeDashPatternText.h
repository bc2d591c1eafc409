#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <span>
#include <vector>

namespace nilt::ImageEditorStrokeDashPatternText {

// The lengths in their shortest round-trip decimal form without a trailing
// ".0", joined by ", ".
QString text(std::span<const double> pattern);

// A pattern typed as text: empty (a solid stroke), or 2 to 16 lengths
// separated by commas, semicolons or white space, each finite, above 0 and
// at most 2048. Nothing for anything else.
std::optional<std::vector<double>> pattern(QStringView text);

} // namespace nilt::ImageEditorStrokeDashPatternText
