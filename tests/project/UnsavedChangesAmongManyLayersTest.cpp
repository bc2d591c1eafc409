#include "ProjectFilesTestSupport.h"

#include "app/ImageEditorProjectFileOperations.h"
#include "document/project/ImageEditorProjectEncoding.h"
#include "document/project/ImageEditorProjectEncodingCounts.h"
#include "editor/project/ImageEditorProjectSaveBaseline.h"
#include "project/ImageEditorProjectUnsavedChanges.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <future>
#include <optional>
#include <vector>

namespace nilt {
namespace {

// A project of `layers` one-pixel layers, written and opened into `fixture`
// as a user opens a file; false, with a failure, when it did not open.
bool openDotsProject(test::ProjectFixture& fixture, int layers)
{
    test::ProjectFixture source;
    source.viewModel.document.modify([&](ImageEditorDocument& document) {
        for (int i = 0; i < layers; ++i) {
            ImageEditorLayer layer =
                ImageEditorLayer::make(QStringLiteral("Dot %1").arg(i, 4, 10, QChar(u'0')), QSizeF(1, 1));
            layer.image = test::solidImage(1, 1, QColor::fromHsv(i % 360, 200, 200));
            document.layers.push_back(std::move(layer));
        }
    });
    const auto data = projectData(source.viewModel, defaultProjectImageEncoder());
    if (!data || !openProjectFile(fixture.viewModel, *data, fixture.fileURL(QStringLiteral("many.niltproject")))) {
        ADD_FAILURE() << "not opened";
        return false;
    }
    return true;
}

// A step writes its title into the record's history, which the check tells
// from the fields beside the layers: a file just opened, with one layer
// painted, is judged changed encoding as much at a thousand layers as at ten,
// and its baseline is never encoded. The step undone is judged in full again.
TEST(UnsavedChanges, AStepIsToldWithoutEncodingTheLayersOrAnOpenedBaseline)
{
    struct Counts {
        std::int64_t bytes = -1;
        std::int64_t encodings = -1;
    };
    const auto countsFor = [](int layers) {
        test::ProjectFixture fixture;
        if (!openDotsProject(fixture, layers))
            return Counts{};
        fixture.viewModel.recordUndoStep();
        fixture.viewModel.document.modify([](ImageEditorDocument& document) {
            QImage bitmap = document.layers.front().image.bitmap;
            bitmap.setPixelColor(0, 0, Qt::magenta);
            document.layers.editFront().image.bitmap = bitmap;
        });
        fixture.viewModel.appendHistoryEntry(QStringLiteral("Brush"));

        const std::int64_t bytesBefore = ImageEditorProjectEncoding::textBytesWritten();
        const std::int64_t encodingsBefore = ImageEditorProjectEncoding::encodingsBegun();
        EXPECT_EQ(std::async(std::launch::async, unsavedChangesCheck(fixture.viewModel)).get(), std::optional(true));
        EXPECT_TRUE(hasUnsavedChanges(fixture.viewModel));
        const Counts counts{ImageEditorProjectEncoding::textBytesWritten() - bytesBefore,
                            ImageEditorProjectEncoding::encodingsBegun() - encodingsBefore};

        fixture.viewModel.undo();
        EXPECT_EQ(std::async(std::launch::async, unsavedChangesCheck(fixture.viewModel)).get(), std::optional(false))
            << layers;
        EXPECT_FALSE(hasUnsavedChanges(fixture.viewModel)) << layers;
        return counts;
    };
    const Counts few = countsFor(10);
    const Counts many = countsFor(1000);
    EXPECT_GT(few.bytes, 0);
    EXPECT_EQ(many.bytes, few.bytes);
    EXPECT_EQ(many.encodings, few.encodings);
}

// Back at its baseline with its shell unchanged (a stroke undone, a layer's
// visibility toggled and toggled back by hand), a document is told unchanged
// from the layers written since alone: the check writes as much text at a
// thousand layers as at ten, whether the baseline is a file just opened or
// a save.
TEST(UnsavedChanges, BackAtItsBaselineIsToldFromTheLayersWrittenSince)
{
    const auto countsFor = [](int layers) {
        std::vector<std::int64_t> bytes;
        test::ProjectFixture fixture;
        if (!openDotsProject(fixture, layers))
            return bytes;
        ImageEditorViewModel& viewModel = fixture.viewModel;
        const auto expectBothSay = [&](bool changed, const char* when) {
            EXPECT_EQ(std::async(std::launch::async, unsavedChangesCheck(viewModel)).get(), std::optional(changed))
                << when << " at " << layers;
            EXPECT_EQ(hasUnsavedChanges(viewModel), changed) << when << " at " << layers;
        };
        const auto countedCheck = [&](const char* when) {
            const std::int64_t before = ImageEditorProjectEncoding::textBytesWritten();
            expectBothSay(false, when);
            bytes.push_back(ImageEditorProjectEncoding::textBytesWritten() - before);
        };
        const auto strokeUndone = [&] {
            viewModel.recordUndoStep();
            viewModel.document.modify([](ImageEditorDocument& document) {
                QImage bitmap = document.layers.front().image.bitmap;
                bitmap.setPixelColor(0, 0, Qt::magenta);
                document.layers.editFront().image.bitmap = bitmap;
            });
            viewModel.appendHistoryEntry(QStringLiteral("Brush"));
            expectBothSay(true, "painted");
            viewModel.undo();
        };
        const auto setVisible = [&](bool visible) {
            viewModel.document.modify([&](ImageEditorDocument& document) {
                document.layers.edit(std::size_t(layers / 2)).isVisible = visible;
            });
        };

        strokeUndone();
        countedCheck("opened, stroke undone");
        setVisible(false);
        expectBothSay(true, "opened, hidden");
        setVisible(true);
        countedCheck("opened, shown again");

        recordSavedBaseline(viewModel);
        strokeUndone();
        countedCheck("saved, stroke undone");
        setVisible(false);
        expectBothSay(true, "saved, hidden");
        setVisible(true);
        countedCheck("saved, shown again");
        return bytes;
    };
    const std::vector<std::int64_t> few = countsFor(10);
    const std::vector<std::int64_t> many = countsFor(1000);
    ASSERT_EQ(few.size(), 4U);
    EXPECT_EQ(many, few);
}

} // namespace
} // namespace nilt
