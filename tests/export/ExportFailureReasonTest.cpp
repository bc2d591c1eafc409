// An export that cannot be made says what stood in its way, naming the
// layer, wherever it is asked for (the sheet's worker, automation).
#include "document/ImageEditorDocument.h"
#include "document/layers/LayerContentImages.h"
#include "export/ImageEditorExportOperations.h"
#include "platform/L10n.h"

#include <QImage>

#include <gtest/gtest.h>

namespace nilt {
namespace {

TEST(ExportFailureReason, AnSVGExportNamesTheLayerSVGCannotSayAndWhy)
{
    const QSizeF size(40, 30);
    QImage painted(40, 30, QImage::Format_RGBA8888_Premultiplied);
    painted.fill(Qt::red);
    const auto document = [&](auto change) {
        ImageEditorDocument made = ImageEditorDocument::make(QStringLiteral("hand-made"), makeClearImage(size));
        made.layers = {ImageEditorLayer::group(QStringLiteral("G"), size),
                       ImageEditorLayer::shape(QStringLiteral("S"), ImageEditorShapeContent{}, QRectF(5, 5, 10, 10))};
        made.layers.edit(1).groupID = made.layers[0].id;
        change(made);
        return made;
    };
    struct Case {
        const char* key;
        const char* named;
        void (*change)(ImageEditorDocument&);
    };
    const Case cases[] = {
        {"svg.compositing", "S",
         [](ImageEditorDocument& d) { d.layers.edit(1).blendMode = ImageEditorBlendMode::multiply; }},
        {"svg.groupCompositing", "G", [](ImageEditorDocument& d) { d.layers.edit(0).fillOpacity = 0.5; }},
        {"svg.notVector", "P", [](ImageEditorDocument&) {}},
        {"noArea", nullptr, [](ImageEditorDocument& d) { d.canvasSize = QSizeF(0, 30); }},
    };
    ImageEditorExportSettings svg;
    svg.format = ImageEditorExportFormat::svg;
    ASSERT_TRUE(exportData(document([](ImageEditorDocument&) {}), svg)) << "the sound start exports";
    for (const Case& c : cases) {
        ImageEditorDocument changed = document(c.change);
        if (QLatin1String(c.key) == QLatin1String("svg.notVector")) {
            ImageEditorLayer pixels = ImageEditorLayer::make(QStringLiteral("P"), size);
            pixels.image = PlatformImage(painted);
            changed.layers.insert(changed.layers.begin(), pixels);
        }
        const auto data = exportData(changed, svg);
        ASSERT_FALSE(data) << c.key;
        const QString key = QStringLiteral("imageEditor.export.error.") + QLatin1String(c.key);
        EXPECT_EQ(data.error().toStdString(),
                  (c.named ? L10n::format(key, QString::fromLatin1(c.named)) : L10n::string(key)).toStdString());
    }
}

} // namespace
} // namespace nilt
