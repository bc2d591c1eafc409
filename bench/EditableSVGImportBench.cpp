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
                            "fill-rule='evenodd' d='"
                            + detailedPathData().toUtf8() + "'/></svg>";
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

// A scribble of `segments` short strokes heaped in a 1000-pixel square, as
// a 2 MiB drawing of 220,000 of them is: far under the length bound, yet
// crowded rows make the rasteriser slow.
QByteArray crowdedScribbleFile(int segments)
{
    QByteArray text = "<svg><path fill='none' stroke='black' stroke-width='2' d='M500 500";
    unsigned seed = 1;
    const auto next = [&seed] {
        seed = seed * 1103515245 + 12345;
        return int((seed >> 16) % 31) - 15;
    };
    for (int i = 0; i < segments; ++i) {
        const int dx = next();
        const int dy = next();
        text += " l" + QByteArray::number(dx) + ' ' + QByteArray::number(dy);
    }
    return text + "'/></svg>";
}

// The 2 MiB scribble is refused by its drawing cost; this is what deciding
// that takes (parsing included).
void BM_EditableSVGImportCrowdedScribbleRefused(benchmark::State& state)
{
    const QByteArray file = crowdedScribbleFile(220000);
    for (auto _ : state)
        benchmark::DoNotOptimize(NiltEditableSVGImporter::importDocument(file));
}
BENCHMARK(BM_EditableSVGImportCrowdedScribbleRefused)->Unit(benchmark::kMillisecond);

// Drawing the most crowded scribble of this kind the import still takes
// (found once, outside the timing): the longest a redraw of an imported
// path may hold its layer. The same generator as the refused one.
void BM_EditableSVGDrawMostCrowdedAcceptedScribble(benchmark::State& state)
{
    int accepted = 0;
    int refused = 220000;
    while (refused - accepted > 100) {
        const int middle = (accepted + refused) / 2;
        (NiltEditableSVGImporter::importDocument(crowdedScribbleFile(middle)) ? accepted : refused) = middle;
    }
    const auto imported = NiltEditableSVGImporter::importDocument(crowdedScribbleFile(accepted));
    if (!imported) {
        state.SkipWithError("no scribble is accepted");
        return;
    }
    state.counters["segments"] = accepted;
    for (auto _ : state)
        benchmark::DoNotOptimize(imported->content.renderedImage(imported->layerFrame().size()));
}
BENCHMARK(BM_EditableSVGDrawMostCrowdedAcceptedScribble)->Unit(benchmark::kMillisecond);

} // namespace
