#include "DocumentToolCalls.h"

#include "automation/NiltAutomationWireRecords.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "platform/LettingGo.h"
#include "support/BlocksFreedOnThisThread.h"
#include "support/EventLoopSupport.h"

#include <QRandomGenerator>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;
using test::callTool;

// A window's editor over a 1024 × 768 picture of noise: its composite and
// its PNG are megabytes, as a photo's are.
struct NoisyWindowEditor {
    test::ViewModelFixture fixture{u"noise.png"_s, 1024, 768};
    ImageEditorViewModel& viewModel = fixture.model();

    NoisyWindowEditor()
    {
        viewModel.document.modify([](ImageEditorDocument& document) {
            QImage pixels(1024, 768, workingFormat);
            QRandomGenerator random(3);
            for (int y = 0; y < pixels.height(); ++y) {
                auto* row = reinterpret_cast<quint32*>(pixels.scanLine(y));
                for (int x = 0; x < pixels.width(); ++x)
                    row[x] = random.generate() | 0xff000000u;
            }
            document.layers.edit(0).image = PlatformImage(std::move(pixels));
        });
    }

    // The call as the server sends it, in the window: whether it answered
    // within the turn that took it, and the answer once it came.
    std::pair<bool, NiltAutomationWireResponse> send(const QString& tool, const NiltJSONObject& arguments = {})
    {
        ImageEditorBackgroundWork::setRunsInBackground(viewModel, true);
        NiltAutomationRegistry& registry = NiltAutomationRegistry::shared();
        registry.setActiveViewModel(&viewModel);
        std::optional<NiltAutomationWireResponse> answer;
        registry.handle({.token = u"t"_s, .operation = u"call"_s, .name = tool, .arguments = arguments},
                        [&](NiltAutomationWireResponse response) { answer = std::move(response); });
        const bool atOnce = answer.has_value();
        EXPECT_TRUE(test::waitUntil([&] { return answer.has_value(); }));
        registry.setActiveViewModel(nullptr);
        ImageEditorBackgroundWork::setRunsInBackground(viewModel, false);
        return {atOnce, answer.value_or(NiltAutomationWireResponse::failure(u"no answer"_s))};
    }
};

// Rendered on the document's worker, the export answers what it answers at
// once; and neither the render nor the answer, let go once read, frees a
// large buffer on the window's thread.
TEST(ScriptedWorkOffTheWindow, AnExportRenderIsMadeAndLetGoOffTheWindowsThread)
{
    NoisyWindowEditor editor;
    const NiltAutomationResult<NiltJSONValue> atOnce = callTool(editor.viewModel, u"nilt.export.render"_s);
    ASSERT_TRUE(atOnce);
    test::countBlocksFreedOnThisThread();
    const std::int64_t before = test::largeBlocksFreedOnThisThread();
    bool answeredAtOnce = true;
    {
        auto [inTheTurn, answer] = editor.send(u"nilt.export.render"_s);
        answeredAtOnce = inTheTurn;
        ASSERT_TRUE(answer.ok) << qPrintable(answer.error.value_or(QString()));
        EXPECT_EQ(answer.result, *atOnce);
        const test::BlocksFreedUncounted theTestsOwn;
        answer = NiltAutomationWireResponse::failure(QString());
    }
    LettingGo::drain();
    EXPECT_FALSE(answeredAtOnce);
#if NILT_TEST_COUNTS_FREED_BLOCKS
    EXPECT_EQ(test::largeBlocksFreedOnThisThread() - before, 0);
#endif
}

// The histogram of a document changed since it was last summed is made on a
// worker, and the answer is the one made at once.
TEST(ScriptedWorkOffTheWindow, ADocumentsHistogramIsMadeOnAWorker)
{
    NoisyWindowEditor editor;
    const NiltAutomationResult<NiltJSONValue> atOnce = callTool(editor.viewModel, u"nilt.document.get"_s);
    ASSERT_TRUE(atOnce);
    editor.viewModel.document.modify([](ImageEditorDocument& document) { document.layers.edit(0).name = u"Noise"_s; });
    ASSERT_FALSE(editor.viewModel.cachedHistogramSummary);
    const auto [inTheTurn, answer] = editor.send(u"nilt.document.get"_s);
    EXPECT_FALSE(inTheTurn);
    ASSERT_TRUE(answer.ok) << qPrintable(answer.error.value_or(QString()));
    EXPECT_EQ(answer.result, *atOnce);
}

// So is the histogram of the selection, which reads the composite through
// the selection's coverage: the same answer, for the selection as it is.
TEST(ScriptedWorkOffTheWindow, ASelectionsHistogramIsMadeOnAWorker)
{
    NoisyWindowEditor editor;
    const NiltJSONObject bySelection{{u"histogramSource"_s, u"selection"_s}};
    const auto select = [&](const QRectF& rect) {
        editor.viewModel.document.modify(
            [&](ImageEditorDocument& document) { document.selection = ImageEditorSelection::ellipse(rect); });
    };
    select({100, 80, 500, 300});
    const NiltAutomationResult<NiltJSONValue> atOnce = callTool(editor.viewModel, u"nilt.document.get"_s, bySelection);
    ASSERT_TRUE(atOnce);
    select({300, 200, 200, 100});
    const NiltAutomationResult<NiltJSONValue> smaller = callTool(editor.viewModel, u"nilt.document.get"_s, bySelection);
    ASSERT_TRUE(smaller);
    ASSERT_NE(*smaller, *atOnce);
    // The composite made on the worker, then the window's own, lent.
    for (const bool windowComposite : {false, true}) {
        SCOPED_TRACE(windowComposite);
        select(windowComposite ? QRectF(300, 200, 200, 100) : QRectF(100, 80, 500, 300));
        if (windowComposite)
            (void)editor.viewModel.currentImage();
        else
            editor.viewModel.invalidateRenderedImageCaches();
        ASSERT_FALSE(editor.viewModel.cachedSelectionHistogramSummary);
        ASSERT_EQ(editor.viewModel.cachedCurrentImage.has_value(), windowComposite);
        const auto [inTheTurn, answer] = editor.send(u"nilt.document.get"_s, bySelection);
        EXPECT_FALSE(inTheTurn);
        ASSERT_TRUE(answer.ok) << qPrintable(answer.error.value_or(QString()));
        EXPECT_EQ(answer.result, windowComposite ? *smaller : *atOnce);
        EXPECT_TRUE(editor.viewModel.cachedSelectionHistogramSummary);
    }
}

} // namespace
} // namespace nilt
