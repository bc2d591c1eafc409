// An import that runs out of memory anywhere, in placing its layers or in
// making their first composite, fails with the import's memory message and
// leaves the window as it was. The failure is made deterministic: the
// allocations of this executable and its library can be made to fail at a
// chosen count.

#include "support/AddressSpaceCap.h"
#include "support/ReplacedAllocation.h"
#include "support/ViewModelTestSupport.h"

#include "document/export/ImageEditorExportScope.h"
#include "editor/work/ImageEditorWorkerPools.h"
#include "figma/NiltFigmaNodeContentClient.h"
#include "import/ImageEditorFigmaNodeImport.h"
#include "layers/ImageEditorLayerStackCommands.h"
#include "platform/L10n.h"
#include "platform/ThreadReservations.h"

#include <QScopeGuard>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

std::atomic<bool> figmaMemoryArmed{false};
std::atomic<long> figmaMemoryAllocations{0};
std::atomic<long> figmaMemoryFailingAllocation{0}; // 0: none fails

} // namespace

void nilt::test::beforeAllocation(std::size_t, const void* caller)
{
    if (figmaMemoryArmed.load(std::memory_order_relaxed) && nilt::test::allocationIsOurs(caller)
        && figmaMemoryAllocations.fetch_add(1, std::memory_order_relaxed) + 1
               == figmaMemoryFailingAllocation.load(std::memory_order_relaxed))
        throw std::bad_alloc();
}

namespace nilt {
namespace {

// Allocations counted (and the chosen one failed) while it lives.
class FailingAllocation {
public:
    explicit FailingAllocation(long failing)
    {
        figmaMemoryAllocations = 0;
        figmaMemoryFailingAllocation = failing;
        figmaMemoryArmed = true;
    }
    ~FailingAllocation() { figmaMemoryArmed = false; }
    static long counted() { return figmaMemoryAllocations.load(); }
};

// Frames holding filled and stroked shapes and text, some clipping them, on a canvas tall
// enough that the composite runs in bands on several threads.
NiltFigmaNodeImportPlan memoryPlan(double scale = 1)
{
    NiltFigmaNodeImportPlan plan;
    plan.rootSourceID = u"root"_qs;
    const auto item = [](QString id, NiltFigmaNodeTargetKind kind, std::optional<QString> parent,
                         NiltFigmaPlanRect frame) {
        NiltFigmaNodeImportItem node;
        node.sourceID = std::move(id);
        node.sourceName = u"Node "_qs + node.sourceID;
        node.sourceType = u"FRAME"_qs;
        node.targetKind = kind;
        node.parentSourceID = std::move(parent);
        node.frame = frame;
        return node;
    };
    const auto scaled = [scale](NiltFigmaPlanRect rect) {
        return NiltFigmaPlanRect{rect.x * scale, rect.y * scale, rect.width * scale, rect.height * scale};
    };
    plan.items.push_back(item(u"root"_qs, NiltFigmaNodeTargetKind::group, std::nullopt, scaled({0, 0, 420, 300})));
    for (int i = 0; i < 6; ++i) {
        const QString frame = u"frame"_qs + QString::number(i);
        NiltFigmaNodeImportItem group =
            item(frame, NiltFigmaNodeTargetKind::group, u"root"_qs, scaled({i * 70.0, 0, 65, 300}));
        // Every other frame clips what it holds: its mask, too, is made in
        // the first render.
        group.clipsContent = i % 2 == 0;
        plan.items.push_back(group);
        NiltFigmaNodeImportItem shape =
            item(frame + u"shape"_qs, i % 2 ? NiltFigmaNodeTargetKind::ellipse : NiltFigmaNodeTargetKind::rectangle,
                 frame, scaled({i * 70.0 + 5.5, 10.25, 55, 240.5}));
        shape.solidFill = NiltFigmaPlanColor{0.2, 0.5, 0.8, 1};
        shape.solidStroke = NiltFigmaPlanColor{0.9, 0.1, 0.1, 1};
        shape.strokeWeight = 6 * scale;
        shape.strokeAlign = u"INSIDE"_qs;
        plan.items.push_back(shape);
        NiltFigmaNodeImportItem text =
            item(frame + u"text"_qs, NiltFigmaNodeTargetKind::text, frame, scaled({i * 70.0 + 5, 260, 60, 30}));
        text.text = NiltFigmaPlanText{u"Label "_qs + QString::number(i), std::nullopt, 12.0 * scale};
        plan.items.push_back(text);
    }
    return plan;
}

std::vector<QUuid> layerIDs(const ImageEditorViewModel& viewModel)
{
    std::vector<QUuid> ids;
    for (const ImageEditorLayer& layer : viewModel.document.get().layers)
        ids.push_back(layer.id);
    return ids;
}

TEST(FigmaImportMemory, AnAllocationThatFailsAnywhereLeavesTheDocumentAsItWas)
{
    const NiltFigmaNodeImportPlan plan = memoryPlan();
    long whole = 0;
    {
        auto viewModel = test::makeViewModel(QSizeF(440, 320));
        const FailingAllocation none(0);
        ASSERT_TRUE(importFigmaNodePlan(*viewModel, plan, std::nullopt));
        whole = FailingAllocation::counted();
    }
    ASSERT_GT(whole, 100);

    const QString outOfMemory = L10n::string(u"imageEditor.status.figmaNodeImportOutOfMemory"_qs);
    for (long n = 1; n <= whole; ++n) {
        SCOPED_TRACE(testing::Message() << "allocation " << n << " of " << whole << " fails");
        auto viewModel = test::makeViewModel(QSizeF(440, 320));
        viewModel->documentLevel.exportSettings.modify([](auto& s) { s.scope = ImageEditorExportScope::slice; });
        // An undone edit: a failed import gives its redo back.
        newLayer(*viewModel);
        viewModel->undo();
        const std::vector<QUuid> before = layerIDs(*viewModel);
        const std::size_t history = viewModel->document.get().history.size();
        bool imported = false;
        try {
            const FailingAllocation failure(n);
            imported = importFigmaNodePlan(*viewModel, plan, std::nullopt);
        } catch (const std::bad_alloc&) {
            ADD_FAILURE() << "the failure escaped the import";
            continue;
        }
        if (imported) {
            // The one failing allocation fell where it was handled and the
            // import still finished: its composite is there.
            EXPECT_GT(viewModel->document.get().layers.size(), before.size());
            EXPECT_TRUE(viewModel->currentImage().hasBitmap());
            continue;
        }
        EXPECT_EQ(viewModel->workspace.statusText.get(), outOfMemory);
        EXPECT_EQ(layerIDs(*viewModel), before);
        EXPECT_EQ(viewModel->document.get().history.size(), history);
        EXPECT_FALSE(viewModel->canUndo());
        EXPECT_EQ(viewModel->redoStack.size(), 1u);
        EXPECT_EQ(viewModel->documentLevel.exportSettings.get().scope, ImageEditorExportScope::slice);
    }
}

// In a process of its own, started as the editor starts: the import on a
// 4000 x 2850 canvas with the address space capped by `cap` (which says
// whether it could). It ends complete, the first composite the same as
// that of an import with room to spare, or in the import's memory message
// with the document as it was; never hangs (the alarm ends it) and never
// shows part of the picture without a word. It says on stderr which.
template <typename Cap>
[[noreturn]] void figmaImportUnderACap(const Cap& cap)
{
    alarm(120);
    ImageEditorWorkerPools::startThreadsWaitedOnNow();
    constexpr double scale = 4000.0 / 420;
    const NiltFigmaNodeImportPlan plan = memoryPlan(scale);
    const QSizeF canvas(4000, 2850);
    bool imported = false;
    bool told = false;
    QImage shown;
    {
        auto viewModel = test::makeViewModel(canvas);
        const std::vector<QUuid> before = layerIDs(*viewModel);
        rlimit uncapped{};
        if (getrlimit(RLIMIT_AS, &uncapped) != 0 || !cap())
            std::_Exit(10);
        imported = importFigmaNodePlan(*viewModel, plan, std::nullopt);
        told = !imported
               && viewModel->workspace.statusText.get()
                      == L10n::string(u"imageEditor.status.figmaNodeImportOutOfMemory"_qs)
               && layerIDs(*viewModel) == before;
        if (imported)
            shown = viewModel->currentImage().bitmap;
        if (setrlimit(RLIMIT_AS, &uncapped) != 0)
            std::_Exit(11);
    }
    if (!imported) {
        std::fputs(told ? "told short of memory\n" : "failed without the memory message\n", stderr);
        std::_Exit(told ? 0 : 3);
    }
    auto roomy = test::makeViewModel(canvas);
    if (!importFigmaNodePlan(*roomy, plan, std::nullopt))
        std::_Exit(12);
    const bool whole = shown == roomy->currentImage().bitmap;
    std::fputs(whole ? "imported whole\n" : "imported part of the picture\n", stderr);
    std::_Exit(whole ? 0 : 2);
}

TEST(FigmaImportMemory, UnderAnyAddressSpaceLimitTheImportIsWholeOrToldAsShortOfMemory)
{
    if (!test::addressSpaceCapShowsAnything)
        GTEST_SKIP() << "the address space cannot be capped under AddressSanitizer";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const rlim_t spare : {8, 24, 48, 96, 160, 320}) {
        SCOPED_TRACE(testing::Message() << spare << " MB to spare");
        EXPECT_EXIT(figmaImportUnderACap([&] { return test::capAddressSpace(spare << 20); }),
                    testing::ExitedWithCode(0), "");
    }
}

// The same with the whole address space capped, as a small machine or
// `ulimit -v` caps it: the libraries, the reserved stacks of the pools
// started as the editor starts them, the arenas and the canvas count
// within it. This process holds over 300 MB before the import (the test
// library, the document); a lower cap is for a run under `prlimit`. A small
// machine has few processors, and its threads share as many arenas as
// theirs do (each reserving 64 MiB): the processes the test starts are
// told those of the smallest the suite runs on, two processors, which a
// machine of many would give more.
TEST(FigmaImportMemory, UnderTheLimitsOfASmallMachineTheImportIsWholeOrToldAsShortOfMemory)
{
    if (!test::addressSpaceCapShowsAnything)
        GTEST_SKIP() << "the address space cannot be capped under AddressSanitizer";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const bool arenasBound = qEnvironmentVariableIsSet("MALLOC_ARENA_MAX");
    const QByteArray boundBefore = qgetenv("MALLOC_ARENA_MAX");
    qputenv("MALLOC_ARENA_MAX", QByteArray::number(ThreadReservations::arenaCountFor(2)));
    const auto restore = qScopeGuard([&] {
        if (arenasBound)
            qputenv("MALLOC_ARENA_MAX", boundBefore);
        else
            qunsetenv("MALLOC_ARENA_MAX");
    });
    for (const rlim_t megabytes : {1024, 600, 400}) {
        SCOPED_TRACE(testing::Message() << "address space capped at " << megabytes << " MB");
        EXPECT_EXIT(figmaImportUnderACap([&] { return test::capAddressSpaceAt(megabytes << 20); }),
                    testing::ExitedWithCode(0), "");
    }
}

// Answers every request at once with the same node.
class MemorySweepTransport : public NiltFigmaHTTPTransport {
public:
    QByteArray body;
    void perform(const QNetworkRequest&, qint64, Completion done) override
    {
        done(NiltFigmaHTTPResponse{200, body, {}});
    }
};

class MemorySweepImages : public NiltFigmaImageAssetFetching {
public:
    void fetchImageAssets(const QString&, const std::set<QString>&, const NiltFigmaPersonalAccessToken&,
                          std::shared_ptr<const NiltFigmaTask>, NiltFigmaImageAssetCompletion completion) override
    {
        completion(NiltFigmaImageAssets{});
    }
};

// Memory refused anywhere in decoding and mapping the answer fails the plan
// as the import's memory message; nothing escapes to the network's thread.
TEST(FigmaImportMemory, AnAnswerDecodedShortOfMemoryFailsThePlanWithTheMemoryMessage)
{
    auto transport = std::make_shared<MemorySweepTransport>();
    transport->body = R"({"name": "Kit", "version": "7", "nodes": {"1:2": {"document":
        {"id": "1:2", "name": "Card", "type": "FRAME",
         "absoluteBoundingBox": {"x": 10, "y": 20, "width": 100, "height": 50},
         "children": [{"id": "1:3", "name": "Photo", "type": "RECTANGLE",
                       "absoluteBoundingBox": {"x": 15, "y": 25, "width": 10, "height": 10},
                       "fills": [{"type": "IMAGE", "imageRef": "img"}]},
                      {"id": "1:4", "name": "Title", "type": "TEXT", "characters": "Hello",
                       "style": {"fontFamily": "Inter", "fontSize": 12},
                       "absoluteBoundingBox": {"x": 30, "y": 30, "width": 40, "height": 14},
                       "fills": [{"type": "SOLID", "color": {"r": 0, "g": 0, "b": 0, "a": 1}}]}]}}}})";
    NiltFigmaNodeContentAPIClient client(QUrl(u"https://api.example.test"_qs), transport,
                                         std::make_shared<MemorySweepImages>(), nullptr);
    const NiltFigmaPersonalAccessToken token = *NiltFigmaPersonalAccessToken::validating(u"figd_secret-123"_qs);
    NiltFigmaLinkPreview link;
    link.fileKey = u"abc"_qs;
    link.nodeID = u"1:2"_qs;
    link.canonicalURL = QUrl(u"https://www.figma.com/design/abc?node-id=1-2"_qs);
    using Result = std::expected<NiltFigmaNodeImportPlan, NiltFigmaNodePlanFailure>;
    const auto fetch = [&](long failing) -> std::optional<Result> {
        std::optional<Result> result;
        const FailingAllocation failure(failing);
        client.fetchPlan(link, token, nullptr, [&](Result r) { result = std::move(r); });
        return result;
    };

    const std::optional<Result> whole = fetch(0);
    const long counted = FailingAllocation::counted();
    ASSERT_TRUE(whole && *whole);
    ASSERT_EQ((*whole)->items.size(), 3u);
    ASSERT_GT(counted, 10) << "the sweep reaches into the decoding";
    const QString outOfMemory = L10n::string(u"imageEditor.status.figmaNodeImportOutOfMemory"_qs);
    int failed = 0;
    for (long n = 1; n <= counted; ++n) {
        SCOPED_TRACE(testing::Message() << "allocation " << n << " of " << counted << " fails");
        std::optional<Result> result;
        try {
            result = fetch(n);
        } catch (const std::bad_alloc&) {
            ADD_FAILURE() << "the failure escaped the plan";
            continue;
        }
        ASSERT_TRUE(result) << "the completion was not called";
        if (*result) {
            EXPECT_EQ((*result)->items, (*whole)->items);
            continue;
        }
        ++failed;
        EXPECT_FALSE(result->error().isCancellation);
        EXPECT_EQ(result->error().error, NiltFigmaNodeImportError::outOfMemory);
        EXPECT_EQ(niltFigmaNodeImportErrorText(result->error().error), outOfMemory);
    }
    EXPECT_GT(failed, 0);
}

} // namespace
} // namespace nilt
