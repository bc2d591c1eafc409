#include "figma/NiltFigmaNodeImportMapper.h"

#include "formats/svg/NiltSVGPathParser.h"

#include <algorithm>

namespace nilt::NiltFigmaNodeImportMapper {

const QSet<QString>& supportedImageScaleModes()
{
    static const QSet<QString> modes{QStringLiteral("FILL"), QStringLiteral("FIT"), QStringLiteral("TILE"),
                                     QStringLiteral("STRETCH"), QStringLiteral("CROP")};
    return modes;
}

const QSet<QString>& gradientPaintTypes()
{
    static const QSet<QString> types{QStringLiteral("GRADIENT_LINEAR"), QStringLiteral("GRADIENT_RADIAL"),
                                     QStringLiteral("GRADIENT_DIAMOND"), QStringLiteral("GRADIENT_ANGULAR")};
    return types;
}

bool containsUnparsableVectorPath(const std::vector<NiltFigmaPath>& paths)
{
    return std::ranges::any_of(paths, [](const NiltFigmaPath& path) { return !NiltSVGPathParser::parse(path.path); });
}

QStringList vectorPathData(const std::vector<NiltFigmaPath>& paths)
{
    QStringList data;
    data.reserve(qsizetype(paths.size()));
    for (const NiltFigmaPath& path : paths)
        data.push_back(path.path);
    return data;
}

std::vector<NiltFigmaPlanGradientStop> planGradientStops(const std::vector<double>& positions,
                                                         const std::vector<NiltFigmaPlanColor>& colors)
{
    const std::size_t count = std::min(positions.size(), colors.size());
    std::vector<NiltFigmaPlanGradientStop> stops;
    stops.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        stops.push_back({positions[i], colors[i]});
    return stops;
}

bool isBoldFontWeight(std::optional<double> weight)
{
    return weight && *weight >= 600;
}

} // namespace nilt::NiltFigmaNodeImportMapper
