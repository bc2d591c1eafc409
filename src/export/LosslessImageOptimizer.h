#pragma once

#include "platform/PlatformImage.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace nilt {

// The outcome of one optimisation: the data given and the smallest
// encoding kept (the given data when nothing smaller was found).
struct LosslessOptimizationResult {
    QByteArray originalData;
    QByteArray optimizedData;

    [[nodiscard]] qint64 savedByteCount() const;
    [[nodiscard]] bool hasSavings() const { return optimizedData.size() < originalData.size(); }
    [[nodiscard]] QString summary() const;
};

// Makes PNG data smaller without changing a pixel: re-encodes the picture
// several ways and keeps the smallest candidate that decodes to exactly
// the given data's pixels (straight colour and alpha at the data's own bit
// depth). Never fails and never grows the data.
namespace LosslessImageOptimizer {

[[nodiscard]] LosslessOptimizationResult optimize(const QByteArray& data,
                                                  const std::optional<PlatformImage>& image = std::nullopt);
[[nodiscard]] std::optional<LosslessOptimizationResult> optimizeImage(const PlatformImage& image);
// The encodings of one bitmap that may come out smaller, in order.
[[nodiscard]] std::vector<QByteArray> pngCandidates(const QImage& bitmap);

} // namespace LosslessImageOptimizer
} // namespace nilt
