// The export render an automation request asks for: defaults, arguments
// read by raw value, the errors it answers with, and stored settings left
// alone.
#include "ExportTestSupport.h"

#include "editor/ImageEditorViewModel.h"
#include "export/ImageEditorExportAutomation.h"

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace nilt {
namespace {

// The stored settings are copied before the first request and compared after the last, so that one
// comparison covers the requests that succeed and those that are refused.
TEST(ExportAutomation, RendersByRawValuesAndAnswersTheNamedErrors)
{
    test::LayeredDocument document;
    ImageEditorViewModel& vm = document.fixture.model();
    const ImageEditorExportSettings stored = vm.documentLevel.exportSettings.get();

    // With no arguments the answer is the whole 64 x 48 canvas as a PNG at scale 1, its bytes
    // carried as base64 text in the JSON.
    const auto png = renderExportForAutomation(vm, {});
    ASSERT_TRUE(png) << png.error().toStdString();
    EXPECT_EQ(png->value("mimeType").toString(), "image/png");
    EXPECT_TRUE(png->value("filename").toString().endsWith(".png"));
    const QImage image = QImage::fromData(QByteArray::fromBase64(png->value("base64").toString().toLatin1()), "PNG");
    EXPECT_EQ(image.size(), QSize(64, 48));

    // Half of 64 x 48 is 32 x 24, so the decoded size proves that the scale was read and not just
    // accepted.
    const auto jpeg = renderExportForAutomation(vm, {{"format", "jpeg"}, {"scale", 0.5}, {"quality", 0.5}});
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->value("mimeType").toString(), "image/jpeg");
    EXPECT_EQ(QImage::fromData(QByteArray::fromBase64(jpeg->value("base64").toString().toLatin1())).size(),
              QSize(32, 24));

    // Raw values match by exact case, and a number where text belongs gets the same answer as an
    // unknown name. An ID that does not parse is reported by its argument's name.
    const struct {
        QJsonObject arguments;
        const char* error;
    } failures[] = {
        {{{"format", "gif"}}, "Unsupported export format or scope"},
        {{{"format", "PNG"}}, "Unsupported export format or scope"},
        {{{"format", 3}}, "Unsupported export format or scope"},
        {{{"scope", "everything"}}, "Unsupported export format or scope"},
        {{{"scope", "slice"}, {"sliceID", "not-a-uuid"}}, "Invalid UUID argument: sliceID"},
        // Pixel layers have no SVG form, and the answer says which one.
        {{{"format", "svg"}}, "Export failed: the layer “Background” is not a text or shape layer"},
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(QJsonDocument(failure.arguments).toJson().toStdString());
        const auto answer = renderExportForAutomation(vm, failure.arguments);
        // Has to stop the test: the next line reads the error, which an answer holding a picture
        // does not have.
        ASSERT_FALSE(answer);
        EXPECT_EQ(answer.error().toStdString(), failure.error);
    }
    EXPECT_EQ(vm.documentLevel.exportSettings.get(), stored);
}

} // namespace
} // namespace nilt
