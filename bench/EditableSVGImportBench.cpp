#include "formats/svg/NiltEditableSVGDocumentImport.h"
#include "formats/svg/NiltSVGPathParser.h"

#include <QByteArray>
#include <QString>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace nilt;

// Path data of a detailed outline: 2,000 cubic, quadratic and arc segments.
QString detailedPathData()
{
    QString data = QStringLiteral("M0 0");
    for (int i = 0; i < 500; ++i)
        data += QStringLiteral(" c1.5,-2 3.25,2 5,0 s3,2 5,0 q2.5,-3 5,0 a2.5 2.5 0 0 1 5 0");
    return data + QStringLiteral(" Z");
}

void BM_SVGPathParse(benchmark::State& state)
{
    const QString data = detailedPathData();
    for (auto _ : state)
        benchmark::DoNotOptimize(NiltSVGPathParser::parse(data));
}
BENCHMARK(BM_SVGPathParse)->Unit(benchmark::kMicrosecond);

// A 1.7 MB file of 100,000 style rules over a shape nested 250 groups deep:
// the worst a hostile sheet can ask of the cascade.
void BM_EditableSVGImportManyRules(benchmark::State& state)
{
    QByteArray file = "<svg><style>";
    for (int i = 0; i < 100000; ++i)
        file += "#x" + QByteArray::number(i) + "{fill:red}";
    file += "</style>" + QByteArray("<g>").repeated(250) + "<rect width='1' height='1'/>"
        + QByteArray("</g>").repeated(250) + "</svg>";
    for (auto _ : state)
        benchmark::DoNotOptimize(NiltEditableSVGImporter::importDocument(file));
}
BENCHMARK(BM_EditableSVGImportManyRules)->Unit(benchmark::kMillisecond);

// A plain path drawing as designers export them.
void BM_EditableSVGImportPath(benchmark::State& state)
{
    const QByteArray file = "<svg viewBox='0 0 100 100' width='400' height='400'><style>.s{stroke:#333;"
                            "stroke-width:2;stroke-linejoin:round}</style><path class='s' fill='gold' "
                            "fill-rule='evenodd' d='" + detailedPathData().toUtf8() + "'/></svg>";
    for (auto _ : state)
        benchmark::DoNotOptimize(NiltEditableSVGImporter::importDocument(file));
}
BENCHMARK(BM_EditableSVGImportPath)->Unit(benchmark::kMicrosecond);

// A filled polygon of 60,000 corners on a circle under the default
// non-zero rule, which is taken only when the polygon is simple.
void BM_EditableSVGImportLargePolygon(benchmark::State& state)
{
    QByteArray file = "<svg><polygon points='";
    constexpr int corners = 60000;
    for (int i = 0; i < corners; ++i) {
        const double angle = 6.283185307179586 * i / corners;
        file += QByteArray::number(4000 + 4000 * std::cos(angle), 'f', 3) + ','
            + QByteArray::number(4000 + 4000 * std::sin(angle), 'f', 3) + ' ';
    }
    file += "'/></svg>";
    for (auto _ : state)
        benchmark::DoNotOptimize(NiltEditableSVGImporter::importDocument(file));
}
BENCHMARK(BM_EditableSVGImportLargePolygon)->Unit(benchmark::kMillisecond);

} // namespace
