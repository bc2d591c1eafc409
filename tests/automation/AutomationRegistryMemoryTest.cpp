// A call that runs out of memory anywhere in its tool answers the memory
// message as its error, with the document as it was (or, short of memory
// only for its answer, says it ran), and the next call runs. The failure is made deterministic: the allocations of our own code
// can be made to fail at a chosen count.

#include "support/ReplacedAllocation.h"
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "support/AddressSpaceCap.h"

#include "automation/NiltAutomationArguments.h"
#include "automation/NiltAutomationRegistry.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorMemoryShortage.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "editor/work/ImageEditorWorkerPools.h"
#include "layers/ImageEditorLayerFlipFit.h"
#include "paint/ImageEditorPaintBucket.h"
#include "paint/ImageEditorPaintStrokeCommit.h"
#include "paint/ImageEditorRetouchStrokeCommits.h"
#include "platform/ImageLimits.h"
#include "platform/L10n.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <malloc.h>
#include <pthread.h>

#include <cstdio>
#include <cstdlib>

#include <atomic>
#include <cstring>
#include <functional>
#include <new>
#include <optional>
#include <tuple>

namespace {

std::atomic<bool> callMemoryArmed{false};
std::atomic<long> callMemoryAllocations{0};
std::atomic<long> callMemoryFailingAllocation{0}; // 0: none fails
// Every allocation of ours on a pool's thread fails: the work a window runs
// on its worker. The letting-go thread, which frees what earlier tests left,
// is not a pool's and allocates where a failure ends the program.
std::atomic<bool> workerMemoryArmed{false};

// With it, only the test's own thread counts and fails: the calls' turns,
// not the work their workers do meanwhile.
std::atomic<bool> callMemoryOnTheTestThreadOnly{false};
thread_local bool onTheTestThread = false;

bool onAPoolThread()
{
    char name[16] = {};
    return pthread_getname_np(pthread_self(), name, sizeof name) == 0
           && std::strncmp(name, "Thread (pooled)", sizeof name) == 0;
}

} // namespace

void nilt::test::beforeAllocation(std::size_t, const void* caller)
{
    if (workerMemoryArmed.load(std::memory_order_relaxed) && onAPoolThread() && nilt::test::allocationIsOurs(caller))
        throw std::bad_alloc();
    if (callMemoryArmed.load(std::memory_order_relaxed)
        && (onTheTestThread || !callMemoryOnTheTestThreadOnly.load(std::memory_order_relaxed))
        && nilt::test::allocationIsOurs(caller)
        && callMemoryAllocations.fetch_add(1, std::memory_order_relaxed) + 1
               == callMemoryFailingAllocation.load(std::memory_order_relaxed))
        throw std::bad_alloc();
}

namespace nilt {
namespace {

using namespace Qt::StringLiterals;

// Each layer's id and a copy of its pixels: a copy, so that the pixels are
// not shared with the document and written in place all the same.
std::vector<std::pair<QUuid, QImage>> layerPixels(const ImageEditorViewModel& viewModel)
{
    std::vector<std::pair<QUuid, QImage>> layers;
    for (const ImageEditorLayer& layer : viewModel.document.get().layers)
        layers.emplace_back(layer.id, layer.image.bitmap.copy());
    return layers;
}

// A new pixel layer, selected, made as a script makes one.
bool createdPixelLayer(NiltAutomationRegistry& registry)
{
    return registry
        .handle({.token = u"t"_s,
                 .operation = u"call"_s,
                 .name = u"nilt.layer.create"_s,
                 .arguments = NiltJSONObject{{u"kind"_s, u"pixel"_s}}})
        .ok;
}

// A stroke whose write in place was refused memory for its copy of the
// pixels it replaces answered that the stroke changed no pixels.
TEST(AutomationRegistryMemory, ACallShortOfMemoryAnswersTheMemoryMessageWithTheDocumentAsItWas)
{
    const auto point = [](double x, double y) { return NiltJSONObject{{u"x"_s, x}, {u"y"_s, y}}; };
    const struct {
        const char* name;
        QString tool;
        NiltJSONObject arguments;
    } cases[] = {
        {"layer", u"nilt.layer.create"_s, {{u"kind"_s, u"pixel"_s}}},
        {"stroke",
         u"nilt.paint.stroke"_s,
         {{u"points"_s, NiltJSONArray{point(4, 4), point(60, 40)}}, {u"size"_s, 6.0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto viewModel = test::makeViewModel(QSizeF(64, 48));
        NiltAutomationRegistry& registry = NiltAutomationRegistry::shared();
        registry.setActiveViewModel(viewModel.get());
        // A pixel layer of grey pixels, selected, for the stroke to paint.
        ASSERT_TRUE(createdPixelLayer(registry));
        test::fillSelectedLayers(*viewModel);
        const NiltAutomationWireRequest request{
            .token = u"t"_s, .operation = u"call"_s, .name = c.tool, .arguments = c.arguments};
        const auto call = [&](long failing) {
            std::pair<NiltAutomationWireResponse, long> answer;
            callMemoryAllocations = 0;
            callMemoryFailingAllocation = failing;
            callMemoryArmed = true;
            try {
                answer.first = registry.handle(request);
            } catch (...) {
                callMemoryArmed = false;
                throw;
            }
            callMemoryArmed = false;
            answer.second = callMemoryAllocations.load();
            return answer;
        };

        const std::size_t steps = viewModel->document.get().history.size();
        const long whole = call(0).second;
        ASSERT_EQ(viewModel->document.get().history.size(), steps + 1) << "the call ran";
        viewModel->undo();
        ASSERT_GT(whole, 20) << "the sweep reaches into the tool";

        const QString outOfMemory = L10n::string(u"imageEditor.status.workOutOfMemory"_s);
        const QString ranWithoutAnswer = u"The call ran, but there was not enough memory to make its answer"_s;
        int failed = 0;
        for (long n = 1; n <= whole; ++n) {
            SCOPED_TRACE(testing::Message() << "allocation " << n << " of " << whole << " fails");
            const std::vector<std::pair<QUuid, QImage>> start = layerPixels(*viewModel);
            const std::size_t history = viewModel->document.get().history.size();
            NiltAutomationWireResponse answer;
            try {
                answer = call(n).first;
            } catch (const std::bad_alloc&) {
                ADD_FAILURE() << "the failure escaped the call";
                continue;
            }
            if (answer.ok || answer.error == ranWithoutAnswer) {
                // The one failing allocation fell where it was handled, or in
                // making the answer once the edit was made, which it says.
                EXPECT_EQ(viewModel->document.get().history.size(), history + 1)
                    << viewModel->workspace.statusText.get().toStdString();
                viewModel->undo();
                continue;
            }
            ++failed;
            EXPECT_EQ(answer.error.value_or(QString()).toStdString(), outOfMemory.toStdString());
            EXPECT_EQ(viewModel->workspace.statusText.get().toStdString(), outOfMemory.toStdString());
            EXPECT_TRUE(layerPixels(*viewModel) == start) << "the pixels as they were";
            EXPECT_EQ(viewModel->document.get().history.size(), history);
        }
        EXPECT_GT(failed, 0);
        EXPECT_TRUE(call(0).first.ok) << "the next call runs";
        registry.setActiveViewModel(nullptr);
    }
}

// A call whose work a window runs on its worker (a stroke given whole) is
// answered whichever allocation of its turn fails, once its work is done or
// with the document as it was, and the next call runs. A call that could
// not be queued, or whose wait for the work could not be made, was never
// answered; one whose run was refused memory as it started waited for a
// landing that never came, and so did every call after it.
TEST(AutomationRegistryMemory, ACallWhoseWorkRunsOnAWorkerIsAnsweredWhicheverAllocationFails)
{
    auto viewModel = test::makeViewModel(QSizeF(64, 64));
    ImageEditorBackgroundWork::setRunsInBackground(*viewModel, true);
    NiltAutomationRegistry& registry = NiltAutomationRegistry::shared();
    registry.setActiveViewModel(viewModel.get());
    const NiltAutomationWireRequest stroke{
        .token = u"t"_s,
        .operation = u"call"_s,
        .name = u"nilt.paint.stroke"_s,
        .arguments = NiltJSONObject{{u"points"_s, NiltJSONArray{NiltJSONObject{{u"x"_s, 4.0}, {u"y"_s, 4.0}},
                                                                NiltJSONObject{{u"x"_s, 60.0}, {u"y"_s, 50.0}}}},
                                    {u"size"_s, 6.0}}};
    onTheTestThread = true;
    callMemoryOnTheTestThreadOnly = true;
    // The allocations of the call's own turn, not of the landing after it.
    const auto call = [&](long failing) {
        std::optional<NiltAutomationWireResponse> answer;
        callMemoryAllocations = 0;
        callMemoryFailingAllocation = failing;
        callMemoryArmed = true;
        registry.handle(stroke, [&](NiltAutomationWireResponse response) { answer = std::move(response); });
        callMemoryArmed = false;
        const long made = callMemoryAllocations.load();
        const bool answered = test::waitUntil([&] { return answer.has_value(); });
        return std::tuple{answered, std::move(answer), made};
    };

    const auto [ran, whole, allocations] = call(0);
    ASSERT_TRUE(ran && whole->ok) << "the stroke is answered";
    ASSERT_GT(allocations, 20) << "the sweep reaches into the tool";
    const QString outOfMemory = L10n::string(u"imageEditor.status.workOutOfMemory"_s);
    int failed = 0;
    for (long n = 1; n <= allocations; ++n) {
        SCOPED_TRACE(testing::Message() << "allocation " << n << " of " << allocations << " fails");
        const std::size_t history = viewModel->document.get().history.size();
        const auto [answered, answer, made] = call(n);
        ASSERT_TRUE(answered);
        EXPECT_FALSE(ImageEditorBackgroundWork::isRunning(*viewModel)) << "answered before its work landed";
        if (answer->ok) {
            EXPECT_EQ(viewModel->document.get().history.size(), history + 1);
            // Taken back, so that the history never reaches its bound.
            viewModel->undo();
            ASSERT_TRUE(test::waitUntil([&] { return !ImageEditorBackgroundWork::isRunning(*viewModel); }));
            continue;
        }
        ++failed;
        EXPECT_EQ(answer->error.value_or(QString()).toStdString(), outOfMemory.toStdString());
        EXPECT_EQ(viewModel->document.get().history.size(), history) << "the memory message says nothing changed";
    }
    EXPECT_GT(failed, 0);
    EXPECT_TRUE(std::get<1>(call(0))->ok) << "the next call runs";
    callMemoryOnTheTestThreadOnly = false;
    onTheTestThread = false;
    registry.setActiveViewModel(nullptr);
}

// An undo of a stroke refused memory anywhere in its turn answers the memory
// message with the layer's pixels as they were, or undoes the stroke: the
// undo took the layer's bitmap out of the document to write it in place,
// and memory refused before the write left the layer with none. On a canvas
// whose undo is made on a worker, memory refused for the wait that holds
// the layers still until it lands answered the memory message, and the
// undo landed after it. Refused memory as the document was restored, the
// step was moved to the redo side all the same.
TEST(AutomationRegistryMemory, AnUndoShortOfMemoryKeepsTheLayersPixels)
{
    const struct {
        QSizeF canvas;
        double size;
        bool undoneOnAWorker;
    } cases[] = {{QSizeF(600, 400), 30.0, false}, {QSizeF(2100, 2100), 300.0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.canvas.width() << " x " << c.canvas.height());
        auto viewModel = test::makeViewModel(c.canvas);
        ImageEditorBackgroundWork::setRunsInBackground(*viewModel, true);
        NiltAutomationRegistry& registry = NiltAutomationRegistry::shared();
        registry.setActiveViewModel(viewModel.get());
        const double right = c.canvas.width() - 10, bottom = c.canvas.height() - 10;
        const NiltAutomationWireRequest stroke{
            .token = u"t"_s,
            .operation = u"call"_s,
            .name = u"nilt.paint.stroke"_s,
            .arguments = NiltJSONObject{{u"points"_s, NiltJSONArray{NiltJSONObject{{u"x"_s, 4.0}, {u"y"_s, 4.0}},
                                                                    NiltJSONObject{{u"x"_s, right}, {u"y"_s, bottom}}}},
                                        {u"size"_s, c.size}}};
        const NiltAutomationWireRequest undo{
            .token = u"t"_s, .operation = u"call"_s, .name = u"nilt.history.undo"_s, .arguments = NiltJSONObject{}};
        onTheTestThread = true;
        callMemoryOnTheTestThreadOnly = true;
        // The answer, once the work the call started has landed.
        const auto call = [&](const NiltAutomationWireRequest& request, long failing) {
            std::optional<NiltAutomationWireResponse> answer;
            callMemoryAllocations = 0;
            callMemoryFailingAllocation = failing;
            callMemoryArmed = failing >= 0;
            registry.handle(request, [&](NiltAutomationWireResponse response) { answer = std::move(response); });
            callMemoryArmed = false;
            const long made = callMemoryAllocations.load();
            const bool onAWorker = ImageEditorBackgroundWork::isRunning(*viewModel);
            EXPECT_TRUE(test::waitUntil(
                [&] { return answer.has_value() && !ImageEditorBackgroundWork::isRunning(*viewModel); }));
            return std::tuple{answer.value_or(NiltAutomationWireResponse::failure(u"unanswered"_s)), made, onAWorker};
        };
        const auto layerPixels = [&] { return viewModel->document.get().layers.back().image.bitmap.copy(); };

        const QImage unpainted = layerPixels();
        ASSERT_TRUE(std::get<0>(call(stroke, -1)).ok);
        const auto [whole, allocations, onAWorker] = call(undo, 0);
        ASSERT_TRUE(whole.ok);
        ASSERT_EQ(onAWorker, c.undoneOnAWorker);
        ASSERT_EQ(layerPixels(), unpainted);
        ASSERT_GT(allocations, 20) << "the sweep reaches into the undo";
        const QString outOfMemory = L10n::string(u"imageEditor.status.workOutOfMemory"_s);
        const QString ranShortOfMemoryForItsAnswer =
            u"The call ran, but there was not enough memory to make its answer"_s;
        int failed = 0;
        // Past the first count, until an undo makes fewer allocations than
        // the one refused: how many it makes varies with what the helpers
        // took meanwhile, and a sweep as long as the first count missed the
        // last of them, made after the document was written.
        for (long n = 1;; ++n) {
            // A wait that failed once fails at every later count, each
            // after the whole of its time.
            ASSERT_FALSE(HasFailure()) << "the sweep stops at its first fault";
            SCOPED_TRACE(testing::Message() << "allocation " << n << " fails");
            ASSERT_LT(n, allocations * 4) << "the sweep ends";
            // A refusal may have let the history's oldest steps go, the
            // stroke's among them: the strokes after it paint over it.
            const QImage before = layerPixels();
            ASSERT_TRUE(std::get<0>(call(stroke, -1)).ok);
            const QImage painted = layerPixels();
            ASSERT_NE(painted, before);
            const std::size_t undoable = viewModel->undoStack.size();
            const std::size_t redoable = viewModel->redoStack.size();
            const auto [answer, made, onAWorkerNow] = call(undo, n);
            if (answer.ok || answer.error == ranShortOfMemoryForItsAnswer) {
                EXPECT_EQ(layerPixels(), before);
                if (made < n && n > allocations)
                    break;
                continue;
            }
            ++failed;
            EXPECT_EQ(answer.error.value_or(QString()).toStdString(), outOfMemory.toStdString());
            ASSERT_EQ(layerPixels(), painted) << "the stroke's pixels kept";
            // The history may have let its oldest steps go to make room;
            // the step is never moved to the redo side undone.
            EXPECT_LE(viewModel->undoStack.size(), undoable);
            EXPECT_EQ(viewModel->redoStack.size(), redoable) << "the step not moved without its undo";
            // Taken back by hand, when the history still holds the step.
            if (viewModel->canUndo()) {
                viewModel->undo();
                ASSERT_TRUE(test::waitUntil([&] { return !ImageEditorBackgroundWork::isRunning(*viewModel); }));
                ASSERT_EQ(layerPixels(), before) << "undone by hand";
            }
        }
        EXPECT_GT(failed, 0);
        callMemoryOnTheTestThreadOnly = false;
        onTheTestThread = false;
        registry.setActiveViewModel(nullptr);
    }
}

// Work a window runs on its worker that runs short of memory there answers
// with the reason its status line shows, not that the document closed.
TEST(AutomationRegistryMemory, WorkShortOfMemoryOnItsWorkerAnswersWhatTheWindowSays)
{
    auto viewModel = test::makeViewModel();
    ImageEditorBackgroundWork::setRunsInBackground(*viewModel, true);
    NiltAutomationRegistry& registry = NiltAutomationRegistry::shared();
    registry.setActiveViewModel(viewModel.get());
    QTemporaryDir folder;
    const struct {
        QString tool;
        NiltJSONObject arguments;
        QString subject;
    } cases[] = {
        {u"nilt.psd.save"_s, {{u"path"_s, folder.filePath(u"short.psd"_s)}}, u"PSD save did not finish"_s},
        {u"nilt.project.export"_s, {}, u"Project export did not finish"_s},
    };
    const QString outOfMemory = L10n::string(u"imageEditor.status.workOutOfMemory"_s);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool.toStdString());
        std::optional<NiltAutomationWireResponse> answer;
        workerMemoryArmed = true;
        registry.handle({.token = u"t"_s, .operation = u"call"_s, .name = c.tool, .arguments = c.arguments},
                        [&](NiltAutomationWireResponse response) { answer = std::move(response); });
        const bool answered = test::waitUntil([&] { return answer.has_value(); });
        workerMemoryArmed = false;
        ASSERT_TRUE(answered);
        EXPECT_FALSE(answer->ok);
        EXPECT_EQ(answer->error.value_or(QString()).toStdString(), (c.subject + u": "_s + outOfMemory).toStdString());
    }
    registry.setActiveViewModel(nullptr);
}

// An undo made on a worker and refused memory there keeps the step it takes
// back: the work's retry let the oldest half of the steps go, which in a
// history of one step was the step itself, and the undo was lost with
// nothing undone.
TEST(AutomationRegistryMemory, AnUndoRefusedOnItsWorkerKeepsTheStepItTakesBack)
{
    auto viewModel = test::makeViewModel(QSizeF(2100, 2100));
    ImageEditorBackgroundWork::setRunsInBackground(*viewModel, true);
    NiltAutomationRegistry& registry = NiltAutomationRegistry::shared();
    registry.setActiveViewModel(viewModel.get());
    const auto call = [&](const QString& name, NiltJSONObject arguments) {
        std::optional<NiltAutomationWireResponse> answer;
        registry.handle({.token = u"t"_s, .operation = u"call"_s, .name = name, .arguments = std::move(arguments)},
                        [&](NiltAutomationWireResponse response) { answer = std::move(response); });
        EXPECT_TRUE(
            test::waitUntil([&] { return answer.has_value() && !ImageEditorBackgroundWork::isRunning(*viewModel); }));
        return answer.value_or(NiltAutomationWireResponse::failure(u"unanswered"_s));
    };
    const auto layerPixels = [&] { return viewModel->document.get().layers.back().image.bitmap.copy(); };
    const QImage unpainted = layerPixels();
    const NiltJSONArray points{NiltJSONObject{{u"x"_s, 4.0}, {u"y"_s, 4.0}},
                               NiltJSONObject{{u"x"_s, 2090.0}, {u"y"_s, 2090.0}}};
    ASSERT_TRUE(call(u"nilt.paint.stroke"_s, {{u"points"_s, points}, {u"size"_s, 300.0}}).ok);
    const QImage painted = layerPixels();
    ASSERT_EQ(viewModel->undoStack.size(), 1u);

    workerMemoryArmed = true;
    const NiltAutomationWireResponse refused = call(u"nilt.history.undo"_s, {});
    workerMemoryArmed = false;
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(layerPixels(), painted);
    EXPECT_EQ(viewModel->undoStack.size(), 1u);
    EXPECT_EQ(viewModel->documentLevel.historyStepsLetGoForMemory.get(), 0);
    // With room, the step is still there to take back.
    EXPECT_TRUE(call(u"nilt.history.undo"_s, {}).ok);
    EXPECT_EQ(layerPixels(), unpainted);
    registry.setActiveViewModel(nullptr);
}

// A paint or filter edit short of memory for its layer's pixels changes
// nothing and says so in its own words in the status line, as the window
// shows it; a script's call of it answers that as its error, on a window
// that works in the background too, and the next call runs. A stroke or
// filter the editor declines (a locked layer, a stroke that paints nothing
// new) is no error: its answer is the state, whose status says why.
TEST(AutomationRegistryMemory, AnEditShortOfMemoryForItsPixelsAnswersSoWhereADeclinedOneAnswersItsState)
{
    const auto point = [](double x, double y) { return NiltJSONObject{{u"x"_s, x}, {u"y"_s, y}}; };
    const NiltJSONObject stroke{{u"points"_s, NiltJSONArray{point(4, 4), point(40, 30)}}, {u"size"_s, 6.0}};
    const NiltJSONObject erase{
        {u"tool"_s, u"eraser"_s}, {u"points"_s, NiltJSONArray{point(4, 4), point(40, 30)}}, {u"size"_s, 6.0}};
    const NiltJSONObject gradient{{u"points"_s, NiltJSONArray{point(0, 0), point(40, 30)}}};
    const NiltJSONObject blur{{u"filter"_s, u"gaussianBlur"_s}};
    // A pixel layer too large for its pixels ever to be made: what a large
    // layer meets short of memory, without a cap on the test's own.
    const auto pastTheLimits = [](ImageEditorLayer& layer) {
        const double side = double(ImageLimits::maximumSide) + 1;
        layer.image = PlatformImage(QSizeF(side, side), QImage());
    };
    const auto locked = [](ImageEditorLayer& layer) { layer.isLocked = true; };
    const auto asItIs = [](ImageEditorLayer&) {};
    const struct {
        const char* name;
        std::function<void(ImageEditorLayer&)> layer;
        QString tool;
        NiltJSONObject arguments;
        const char* statusKey;
        bool answersAnError;
    } cases[] = {
        {"stroke short of memory", pastTheLimits, u"nilt.paint.stroke"_s, stroke, "imageEditor.status.paintOutOfMemory",
         true},
        {"gradient short of memory", pastTheLimits, u"nilt.paint.gradient"_s, gradient,
         "imageEditor.status.paintOutOfMemory", true},
        {"blur short of memory", pastTheLimits, u"nilt.filter.apply"_s, blur, "imageEditor.status.filterFailed", true},
        {"stroke on a locked layer", locked, u"nilt.paint.stroke"_s, stroke, "imageEditor.status.layerPixelsLocked",
         false},
        {"blur on a locked layer", locked, u"nilt.filter.apply"_s, blur, "imageEditor.status.filterFailed", false},
        {"eraser over nothing", asItIs, u"nilt.paint.stroke"_s, erase, "imageEditor.status.paintUnchanged", false},
    };
    NiltAutomationRegistry& registry = NiltAutomationRegistry::shared();
    for (const bool inBackground : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (inBackground ? ", in the background" : ""));
            auto viewModel = test::makeViewModel(QSizeF(64, 48));
            ImageEditorBackgroundWork::setRunsInBackground(*viewModel, inBackground);
            registry.setActiveViewModel(viewModel.get());
            ASSERT_TRUE(createdPixelLayer(registry));
            viewModel->document.modify(
                [&](ImageEditorDocument& d) { c.layer(d.layers.edit(std::size_t(*d.selectedLayerIndex()))); });
            const std::size_t history = viewModel->document.get().history.size();
            std::optional<NiltAutomationWireResponse> answer;
            registry.handle({.token = u"t"_s, .operation = u"call"_s, .name = c.tool, .arguments = c.arguments},
                            [&](NiltAutomationWireResponse response) { answer = std::move(response); });
            ASSERT_TRUE(test::waitUntil([&] { return answer.has_value(); })) << "answered";
            const QString said = L10n::string(QString::fromLatin1(c.statusKey));
            EXPECT_EQ(viewModel->workspace.statusText.get().toStdString(), said.toStdString());
            EXPECT_EQ(viewModel->document.get().history.size(), history) << "nothing recorded";
            EXPECT_EQ(answer->ok, !c.answersAnError);
            if (c.answersAnError)
                EXPECT_EQ(answer->error.value_or(QString()).toStdString(), said.toStdString());
            else
                EXPECT_EQ(answer->result->objectValue()->at(u"status"_s), NiltJSONValue(said));
            std::optional<NiltAutomationWireResponse> next;
            registry.handle(
                {.token = u"t"_s,
                 .operation = u"call"_s,
                 .name = u"nilt.layer.select"_s,
                 .arguments = NiltJSONObject{{u"id"_s, automationUUIDText(viewModel->document.get().layers[0].id)}}},
                [&](NiltAutomationWireResponse response) { next = std::move(response); });
            ASSERT_TRUE(test::waitUntil([&] { return next.has_value(); }));
            EXPECT_TRUE(next->ok) << "the next call runs";
            registry.setActiveViewModel(nullptr);
        }
    }
}

void replaceSelectedPixels(ImageEditorViewModel& viewModel, QColor color);

// An edit the window lands (a click of the bucket, a burn stroke, a flip)
// refused memory at any one allocation of ours, with steps in the
// history to let go, lands all the same. Those that caught their own
// shortage said so with the steps still there, where a shortage thrown to
// the window's catch was tried again.
TEST(AutomationRegistryMemory, AWindowsEditRefusedAnyOneAllocationLandsWhileStepsCanGo)
{
    const std::vector<ImageEditorBrushStrokeSample> samples{{QPointF(8, 8), std::nullopt, std::nullopt},
                                                            {QPointF(40, 30), std::nullopt, std::nullopt}};
    const struct {
        const char* name;
        std::function<void(ImageEditorViewModel&)> edit;
    } cases[] = {
        {"fill", [](ImageEditorViewModel& vm) { applyPaintBucket(vm, QPointF(50, 40)); }},
        {"burn", [&](ImageEditorViewModel& vm) { applyDodgeBurnStroke(vm, samples, true); }},
        {"flip", [](ImageEditorViewModel& vm) { (void)flipSelectedLayersHorizontally(vm); }},
    };
    onTheTestThread = true;
    callMemoryOnTheTestThreadOnly = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (long n = 0;; ++n) {
            SCOPED_TRACE(testing::Message() << "allocation " << n << " fails");
            auto viewModel = test::makeViewModel(QSizeF(64, 48));
            ImageEditorViewModel& vm = *viewModel;
            vm.brush.brushSize = 6;
            NiltAutomationRegistry::shared().setActiveViewModel(viewModel.get());
            ASSERT_TRUE(createdPixelLayer(NiltAutomationRegistry::shared()));
            NiltAutomationRegistry::shared().setActiveViewModel(nullptr);
            for (const QColor color : {Qt::red, Qt::green, Qt::blue})
                replaceSelectedPixels(vm, color);
            const std::size_t entries = vm.document.get().history.size();
            callMemoryAllocations = 0;
            callMemoryFailingAllocation = n;
            callMemoryArmed = n > 0;
            const bool refused = ImageEditorMemoryShortage::caught(&vm, [&] { c.edit(vm); });
            callMemoryArmed = false;
            const long made = callMemoryAllocations.load();
            EXPECT_FALSE(refused);
            ASSERT_EQ(vm.document.get().history.size(), entries + 1)
                << vm.workspace.statusText.get().toStdString() << ", " << vm.undoStack.size() << " steps left";
            if (n > 0 && made < n)
                break;
            ASSERT_LT(n, 5000) << "the sweep ends";
        }
    }
    callMemoryOnTheTestThreadOnly = false;
    onTheTestThread = false;
}

// A layer's pixels of 2048 x 2048: 16 MB, the large layer of everyday work.
constexpr int roomSide = 2048;

// The selected layer's pixels replaced whole by `color`, its top left
// quarter clear (for a blur to change), as one step. They are kept as a file
// reads them (not premultiplied), so that a stroke, a gradient or a filter
// over them makes its pixels anew rather than writing them in place.
void replaceSelectedPixels(ImageEditorViewModel& viewModel, QColor color)
{
    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    ImageEditorLayer& layer = document.layers.edit(std::size_t(*document.selectedLayerIndex()));
    QImage bitmap(layer.image.pixelSize(), QImage::Format_ARGB32);
    bitmap.fill(color);
    for (int y = 0; y < bitmap.height() / 2; ++y)
        std::memset(bitmap.scanLine(y), 0, std::size_t(bitmap.width() / 2) * 4);
    layer.image = PlatformImage(layer.image.size, bitmap);
    edit.commit(u"Pixels"_s);
}

struct RoomCase {
    const char* name;
    QString tool;
    NiltJSONObject arguments;
    // The edit as the window's canvas lands it on release, rather than as a
    // script's call.
    void (*throughTheWindow)(ImageEditorViewModel&) = nullptr;
    const char* refusedKey;
    // The room left beside what the process holds.
    std::size_t spare;
    // Its work run on a worker, as in the window.
    bool inBackground = false;
};

void strokeAsTheWindowLandsIt(ImageEditorViewModel& viewModel)
{
    const std::vector<ImageEditorBrushStrokeSample> samples{{QPointF(4, 4), std::nullopt, std::nullopt},
                                                            {QPointF(40, 30), std::nullopt, std::nullopt}};
    commitPaintStroke(viewModel, samples, ImageEditorPaintStrokeTool::brush, {}, nullptr);
}

void fillAsTheWindowLandsIt(ImageEditorViewModel& viewModel) { applyPaintBucket(viewModel, QPointF(1500, 1500)); }

// The edit in `viewModel`: the error it answered, or nothing when it landed.
std::optional<QString> roomCaseEdit(const RoomCase& c, ImageEditorViewModel& viewModel)
{
    if (c.throughTheWindow) {
        const std::size_t history = viewModel.document.get().history.size();
        if (ImageEditorMemoryShortage::caught(&viewModel, [&] { c.throughTheWindow(viewModel); }))
            return viewModel.workspace.statusText.get();
        if (viewModel.document.get().history.size() == history)
            return viewModel.workspace.statusText.get();
        return std::nullopt;
    }
    const NiltAutomationWireResponse answer = NiltAutomationRegistry::shared().handle(
        {.token = u"t"_s, .operation = u"call"_s, .name = c.tool, .arguments = c.arguments});
    if (answer.ok)
        return std::nullopt;
    return answer.error.value_or(u"no error"_s);
}

// In the test's own process: each outcome its exit code, what went wrong on
// the error output.
[[noreturn]] void editWhereOnlyTheOldestStepsMakeRoom(const RoomCase& c, bool withAHistory)
{
    const auto fail = [](int code, const QString& why) {
        std::fprintf(stderr, "%s\n", why.toUtf8().constData());
        std::fflush(stderr);
        std::_Exit(code);
    };
    // As the editor starts: a pool's thread first made under the cap is
    // never made, and the work given it waited for ever.
    ImageEditorWorkerPools::startThreadsWaitedOnNow();
    // Freed, a large block goes back at once, whatever was freed before.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    NiltAutomationRegistry& registry = NiltAutomationRegistry::shared();
    const auto prepared = [&](int side) {
        auto viewModel = test::makeViewModel(QSizeF(side, side));
        ImageEditorBackgroundWork::setRunsInBackground(*viewModel, c.inBackground);
        registry.setActiveViewModel(viewModel.get());
        if (!createdPixelLayer(registry))
            fail(3, u"no layer"_s);
        return viewModel;
    };
    {
        // Once with room and at the same size, so that what the edit makes
        // once (its tables) is not made under the cap.
        auto warm = prepared(roomSide);
        replaceSelectedPixels(*warm, Qt::gray);
        if (const std::optional<QString> error = roomCaseEdit(c, *warm))
            fail(4, u"refused with room: "_s + *error);
    }
    // With a history, six steps of which five hold a layer's 16 MB each.
    auto viewModel = prepared(roomSide);
    for (const QColor color : {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta})
        replaceSelectedPixels(*viewModel, color);
    if (!withAHistory)
        viewModel->letGoOfHistory();
    const std::size_t steps = viewModel->undoStack.size();
    const std::size_t entries = viewModel->document.get().history.size();
    const QImage before = viewModel->document.get().selectedLayer()->image.bitmap;
    if (!test::capAddressSpace(c.spare))
        fail(5, u"no cap"_s);
    const std::optional<QString> error = roomCaseEdit(c, *viewModel);
    const ImageEditorDocument& now = viewModel->document.get();
    if (withAHistory) {
        if (error)
            fail(6, u"refused with "_s + QString::number(viewModel->undoStack.size()) + u" of "_s
                        + QString::number(steps) + u" steps left: "_s + *error);
        if (now.history.size() != entries + 1 || now.selectedLayer()->image.bitmap == before)
            fail(7, u"answered ok, not landed"_s);
        if (viewModel->undoStack.size() >= steps + 1 || viewModel->documentLevel.historyStepsLetGoForMemory.get() == 0)
            fail(8, u"landed without a step let go: the cap left room"_s);
        std::_Exit(0);
    }
    // The edit's own words, or the memory message of a shortage thrown part
    // way through it.
    const QString said = viewModel->workspace.statusText.get();
    if (said != L10n::string(QString::fromLatin1(c.refusedKey))
        && said != L10n::string(u"imageEditor.status.workOutOfMemory"_s))
        fail(9, u"the status says "_s + said);
    if (error != said)
        fail(10, u"answered "_s + error.value_or(u"ok"_s));
    if (now.history.size() != entries)
        fail(11, u"recorded"_s);
    if (now.selectedLayer()->image.bitmap != before)
        fail(12, u"changed"_s);
    std::_Exit(0);
}

// A stroke, a gradient or a blur refused memory for its pixels lets the
// oldest steps of the history go and lands, whether a script's call or the
// window's canvas asked for it, as the window's actions refused memory do;
// with no step to let go it is refused as before, its memory message its
// answer and status, and nothing changed. Each said so at once, the steps
// that would have made room for it kept: refused as its pixels were first
// made, it caught the shortage itself and said it in its own words, which
// nothing took for a refusal to try again, and a script's stroke refused
// part way answered the memory message.
TEST(AutomationRegistryMemory, AnEditShortOfMemoryForItsPixelsLetsTheOldestStepsGoAndLands)
{
    if (!test::addressSpaceCapShowsAnything)
        GTEST_SKIP() << "the address space cannot be capped under AddressSanitizer";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto point = [](double x, double y) { return NiltJSONObject{{u"x"_s, x}, {u"y"_s, y}}; };
    const NiltJSONObject stroke{{u"points"_s, NiltJSONArray{point(4, 4), point(40, 30)}}, {u"size"_s, 6.0}};
    const NiltJSONObject gradient{{u"points"_s, NiltJSONArray{point(0, 0), point(40, 30)}}};
    const NiltJSONObject blur{{u"filter"_s, u"gaussianBlur"_s}};
    // Across the clear quarter's corner, where a blur stroke mixes pixels and a
    // burn darkens the full channels it reaches.
    const auto special = [&](const QString& action) {
        return NiltJSONObject{{u"action"_s, action},
                              {u"points"_s, NiltJSONArray{point(1000, 1000), point(1060, 1040)}},
                              {u"size"_s, 6.0}};
    };
    const NiltJSONObject bucket{{u"action"_s, u"paintBucket"_s}, {u"x"_s, 1500.0}, {u"y"_s, 1500.0}};
    const auto transformBy = [](const QString& action) { return NiltJSONObject{{u"action"_s, action}}; };
    // Less room than a layer's pixels take: refused as they are first made.
    constexpr std::size_t first = std::size_t(8) << 20;
    // Room for one layer's pixels but not two: refused part way.
    constexpr std::size_t partWay = std::size_t(20) << 20;
    const char* const paintRefused = "imageEditor.status.paintOutOfMemory";
    const char* const filterRefused = "imageEditor.status.filterFailed";
    const char* const retouchRefused = "imageEditor.status.retouchOutOfMemory";
    const char* const bucketRefused = "imageEditor.status.paintBucketOutOfMemory";
    const char* const transformRefused = "imageEditor.status.layerTransformOutOfMemory";
    const RoomCase cases[] = {
        {"a script's stroke refused first", u"nilt.paint.stroke"_s, stroke, nullptr, paintRefused, first},
        {"a script's stroke refused part way", u"nilt.paint.stroke"_s, stroke, nullptr, paintRefused, partWay},
        {"the window's stroke refused first", {}, {}, strokeAsTheWindowLandsIt, paintRefused, first},
        {"the window's stroke refused part way", {}, {}, strokeAsTheWindowLandsIt, paintRefused, partWay},
        {"a gradient refused first", u"nilt.paint.gradient"_s, gradient, nullptr, paintRefused, first},
        {"a gradient refused part way", u"nilt.paint.gradient"_s, gradient, nullptr, paintRefused, partWay},
        {"a gradient on a worker", u"nilt.paint.gradient"_s, gradient, nullptr, paintRefused, first, true},
        {"a blur refused first", u"nilt.filter.apply"_s, blur, nullptr, filterRefused, first},
        {"a blur refused part way", u"nilt.filter.apply"_s, blur, nullptr, filterRefused, partWay},
        {"a blur on a worker", u"nilt.filter.apply"_s, blur, nullptr, filterRefused, first, true},
        {"a burn refused first", u"nilt.paint.special"_s, special(u"burn"_s), nullptr, retouchRefused, first},
        {"a burn refused part way", u"nilt.paint.special"_s, special(u"burn"_s), nullptr, retouchRefused, partWay},
        {"a blur stroke refused first", u"nilt.paint.special"_s, special(u"blur"_s), nullptr, retouchRefused, first},
        {"a fill refused first", u"nilt.paint.special"_s, bucket, nullptr, bucketRefused, first},
        {"a fill on a worker", u"nilt.paint.special"_s, bucket, nullptr, bucketRefused, first, true},
        {"the window's fill refused first", {}, {}, fillAsTheWindowLandsIt, bucketRefused, first},
        {"the window's fill on a worker", {}, {}, fillAsTheWindowLandsIt, bucketRefused, first, true},
        {"a flip refused first", u"nilt.layer.transform"_s, transformBy(u"flipHorizontal"_s), nullptr, transformRefused,
         first},
        {"a turn refused first", u"nilt.layer.transform"_s, transformBy(u"rotate180"_s), nullptr, transformRefused,
         first},
    };
    for (const RoomCase& c : cases) {
        for (const bool withAHistory : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.name << (withAHistory ? "" : ", with no step to let go"));
            EXPECT_EXIT(editWhereOnlyTheOldestStepsMakeRoom(c, withAHistory), testing::ExitedWithCode(0), "");
        }
    }
}

} // namespace
} // namespace nilt
