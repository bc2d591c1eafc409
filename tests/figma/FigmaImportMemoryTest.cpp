// An import that runs out of memory anywhere, in placing its layers or in
// making their first composite, fails with the import's memory message and
// leaves the window as it was. The failure is made deterministic: the
// allocations of this executable and its library can be made to fail at a
// chosen count.

#include "support/ViewModelTestSupport.h"

#include "document/export/ImageEditorExportScope.h"
#include "import/ImageEditorFigmaNodeImport.h"
#include "layers/ImageEditorLayerStackCommands.h"
#include "platform/L10n.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

std::atomic<bool> figmaMemoryArmed{false};
std::atomic<long> figmaMemoryAllocations{0};
std::atomic<long> figmaMemoryFailingAllocation{0}; // 0: none fails

// Only allocations our own code makes are counted and failed. Qt's are
// left alone: its painting starts tasks that point into its frame before
// it allocates the next, and its hash tables allocate inside functions
// that may not throw, so a failure there ends any program that uses them.
bool figmaMemoryOursUncached(const void* caller)
{
    Dl_info info;
    if (dladdr(caller, &info) == 0 || !info.dli_fname)
        return false;
    const char* slash = std::strrchr(info.dli_fname, '/');
    return std::strncmp(slash ? slash + 1 : info.dli_fname, "libnilt", 7) == 0
           && !(info.dli_sname && std::strstr(info.dli_sname, "QHashPrivate"));
}

// The answer for each call site, remembered: dladdr on every allocation
// would make the test slow.
bool figmaMemoryOurs(const void* caller)
{
    struct Entry {
        const void* caller = nullptr;
        bool ours = false;
    };
    thread_local Entry seen[1024];
    Entry& entry = seen[(reinterpret_cast<std::uintptr_t>(caller) >> 2) % 1024];
    if (entry.caller != caller)
        entry = {caller, figmaMemoryOursUncached(caller)};
    return entry.ours;
}

} // namespace

void* operator new(std::size_t size)
{
    if (figmaMemoryArmed.load(std::memory_order_relaxed) && figmaMemoryOurs(__builtin_return_address(0))
        && figmaMemoryAllocations.fetch_add(1, std::memory_order_relaxed) + 1
               == figmaMemoryFailingAllocation.load(std::memory_order_relaxed))
        throw std::bad_alloc();
    if (void* block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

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

// Frames holding filled and stroked shapes and text, on a canvas tall
// enough that the composite runs in bands on several threads.
NiltFigmaNodeImportPlan memoryPlan()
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
    plan.items.push_back(item(u"root"_qs, NiltFigmaNodeTargetKind::group, std::nullopt, {0, 0, 420, 300}));
    for (int i = 0; i < 6; ++i) {
        const QString frame = u"frame"_qs + QString::number(i);
        plan.items.push_back(item(frame, NiltFigmaNodeTargetKind::group, u"root"_qs, {i * 70.0, 0, 65, 300}));
        NiltFigmaNodeImportItem shape =
            item(frame + u"shape"_qs, i % 2 ? NiltFigmaNodeTargetKind::ellipse : NiltFigmaNodeTargetKind::rectangle,
                 frame, {i * 70.0 + 5.5, 10.25, 55, 240.5});
        shape.solidFill = NiltFigmaPlanColor{0.2, 0.5, 0.8, 1};
        shape.solidStroke = NiltFigmaPlanColor{0.9, 0.1, 0.1, 1};
        shape.strokeWeight = 6;
        shape.strokeAlign = u"INSIDE"_qs;
        plan.items.push_back(shape);
        NiltFigmaNodeImportItem text =
            item(frame + u"text"_qs, NiltFigmaNodeTargetKind::text, frame, {i * 70.0 + 5, 260, 60, 30});
        text.text = NiltFigmaPlanText{u"Label "_qs + QString::number(i), std::nullopt, 12.0};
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

} // namespace
} // namespace nilt
