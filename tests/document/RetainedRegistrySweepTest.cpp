// The history's registry drops its entries of what the history let go in a
// turn of its own after a step fills its maps, and within a turn only after
// a burst with no turn between.

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"
#include "document/ImageEditorRetainedDocument.h"
#include "document/ImageEditorRetainedMemory.h"
#include "support/EventLoopSupport.h"

#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace nilt {
namespace {

// New one-pixel layers, each bitmap its own: every one is an entry of the
// registry's maps by bitmap and by field, past the mark of a sweep (4,096)
// from wherever its count stands.
constexpr int layersPastTheMark = 2100;

ImageEditorDocument documentOfNewLayers(int count)
{
    ImageEditorDocument document;
    document.canvasSize = QSizeF(64, 64);
    for (int i = 0; i < count; ++i) {
        QImage pixel(1, 1, workingFormat);
        pixel.fill(QColor::fromHsv(i % 360, 200, 220));
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Layer %1").arg(i), QSizeF(1, 1));
        layer.image = PlatformImage(pixel);
        layer.frame = QRectF(i % 64, i / 64 % 64, 1, 1);
        document.layers.push_back(std::move(layer));
    }
    return document;
}

TEST(RetainedRegistrySweep, ComesOnceASliceATurnAfterTheStepThatFilledTheMaps)
{
    test::settle();
    const std::int64_t before = retainedSweeps();
    const ImageEditorDocument document = documentOfNewLayers(layersPastTheMark);
    std::optional<ImageEditorRetainedDocument> step(std::in_place, document);
    EXPECT_EQ(retainedSweeps(), before) << "swept within the step's own turn";
    // The maps hold more entries than a turn's slice looks at.
    QCoreApplication::processEvents();
    EXPECT_EQ(retainedSweeps(), before) << "swept whole in one turn";
    EXPECT_TRUE(test::waitUntil([&] { return retainedSweeps() > before; }));
    test::settle();
    EXPECT_EQ(retainedSweeps(), before + 1) << "one queueing swept twice";
    EXPECT_EQ(step->document().layers.size(), document.layers.size());
}

TEST(RetainedRegistrySweep, ABurstWithNoTurnBetweenIsSweptWhereItStands)
{
    test::settle();
    const std::int64_t before = retainedSweeps();
    // Steps retained and let go of one after another within one turn, as a
    // worker or a long import may: their entries would pile up until a turn.
    constexpr int steps = 10;
    for (int i = 0; i < steps; ++i)
        (void)ImageEditorRetainedDocument(documentOfNewLayers(layersPastTheMark));
    const std::int64_t swept = retainedSweeps() - before;
    EXPECT_GE(swept, 1) << "a burst far past the mark was never swept";
    EXPECT_LT(swept, steps) << "swept at every mark within one turn";
    test::settle();
    EXPECT_LE(retainedSweeps() - before, swept + 1);
}

// In a process of its own, whose application object goes with a slice posted.
TEST(RetainedRegistrySweep, OnePostedAsTheApplicationGoesGoesWithItAndTheNextApplicationSweeps)
{
    QProcess probe;
    probe.start(QStringLiteral(NILT_REGISTRY_SWEEP_TEARDOWN_PROBE), {});
    ASSERT_TRUE(probe.waitForFinished(test::eventTimeoutMs));
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit) << "the probe crashed";
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
}

} // namespace
} // namespace nilt
