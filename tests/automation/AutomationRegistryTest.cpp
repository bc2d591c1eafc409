/*
 * Drives the shared automation registry with the same requests a client sends and checks the
 * answers, with and without an editor window behind it. The window tests make a model the
 * registry's target, send calls that hand their work to a worker, and wait for the callbacks
 * before they read the answers or the document. The registry is one object for the whole process,
 * so a test's model has to be taken out of it again. The remaining tests need no window: they
 * check the argument readers and error texts directly, then run every tool in the catalogue
 * against a new model with odd arguments.
 */
#include "automation/NiltAutomationArguments.h"
#include "automation/NiltAutomationRegistry.h"
#include "document/ImageEditorLentDocument.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "platform/L10n.h"
#include "support/EventLoopSupport.h"
#include "support/PaintFixture.h"
#include "support/ViewModelTestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <limits>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;

// Leaves the arguments absent. An absent name differs from an empty one: a call without a name
// answers "Missing tool name", while a call with an empty name gets as far as the tool lookup.
NiltAutomationWireRequest request(const QString& operation, std::optional<QString> name = std::nullopt)
{
    return {.token = u"t"_s, .operation = operation, .name = std::move(name), .arguments = std::nullopt};
}

// Leaves no window behind for the next test.
struct RegistryTest : ::testing::Test {
    // Runs after the test's own locals are gone, and also when a failed ASSERT leaves the body
    // early, so it passes nullptr and needs no pointer to the model that was active.
    ~RegistryTest() override { NiltAutomationRegistry::shared().setActiveViewModel(nullptr); }
};

TEST_F(RegistryTest, OperationsAnswerWithoutAWindowExceptCall)
{
    NiltAutomationRegistry& registry = NiltAutomationRegistry::shared();
    const auto status = registry.handle(request(u"status"_s));
    ASSERT_TRUE(status.ok);
    EXPECT_EQ(status.result->objectValue()->at(u"app"_s), NiltJSONValue(u"Nilt"_s));
    EXPECT_EQ(status.result->objectValue()->at(u"editorActive"_s), NiltJSONValue(false));
    // Numbers in a JSON value are doubles here, so the size is converted before it is compared.
    EXPECT_EQ(status.result->objectValue()->at(u"toolCount"_s),
              NiltJSONValue(double(NiltAutomationRegistry::toolDefinitions().size())));
    EXPECT_TRUE(registry.handle(request(u"tools"_s)).ok);

    // This request lacks both a name and a window. The answer speaks of the name, so that check
    // comes before the one for a window.
    EXPECT_EQ(registry.handle(request(u"call"_s)).error, u"Missing tool name"_s);
    EXPECT_EQ(registry.handle(request(u"call"_s, u"nilt.app.status"_s)).error, u"No active Nilt editor window"_s);
    // Operation names are compared with their case: "status" is known and "Status" is not.
    EXPECT_EQ(registry.handle(request(u"Status"_s)).error, u"Unsupported operation: Status"_s);
}

TEST_F(RegistryTest, CallsReachTheActiveWindowAndUnknownToolsAreNotFound)
{
    auto viewModel = test::makeViewModel();
    NiltAutomationRegistry& registry = NiltAutomationRegistry::shared();
    registry.setActiveViewModel(viewModel.get());
    // The empty name is present, so it passes the check for a missing one and fails in the lookup.
    // The message ends in a space because the name after it is empty.
    EXPECT_EQ(registry.handle(request(u"call"_s, u""_s)).error, u"Not found: Tool "_s);
    const auto status = registry.handle(request(u"call"_s, u"nilt.app.status"_s));
    ASSERT_TRUE(status.ok);
    EXPECT_EQ(status.result->objectValue()->at(u"editorActive"_s), NiltJSONValue(true));
}

TEST_F(RegistryTest, ALaterWindowStaysActiveWhenAnEarlierOneLeaves)
{
    auto first = test::makeViewModel();
    auto second = test::makeViewModel();
    NiltAutomationRegistry& registry = NiltAutomationRegistry::shared();
    registry.setActiveViewModel(first.get());
    registry.setActiveViewModel(second.get());
    // Clearing takes effect only for the model that is active at that moment. A window that closes
    // late therefore cannot push out the one that took its place.
    registry.clearActiveViewModel(first.get());
    EXPECT_EQ(registry.activeViewModel(), second.get());
    registry.clearActiveViewModel(second.get());
    EXPECT_EQ(registry.activeViewModel(), nullptr);

    // A released window stops being a target by itself.
    registry.setActiveViewModel(first.get());
    // No call to clearActiveViewModel goes before this: destroying the model has to be enough for
    // the registry to answer nullptr.
    first.reset();
    EXPECT_EQ(registry.activeViewModel(), nullptr);
}

// A client's calls sent one after another, each before the last is
// answered, as the server hands them over; the answers as they come.
struct DispatchedCalls {
    // One slot for each call, in the order sent. A slot stays empty until its answer comes, which
    // is how the tests tell a waiting call from an answered one.
    std::deque<std::optional<NiltAutomationWireResponse>> answers;

    void send(const QString& tool, NiltJSONObject arguments = {})
    {
        // The callback keeps this index and a pointer to this object, so the object must stay
        // alive and in place until the answers have come.
        const std::size_t at = answers.size();
        // The slot must exist before the call is handed over, because a tool that finishes at once
        // may answer while handle is still running.
        answers.emplace_back();
        NiltAutomationRegistry::shared().handle(
            {.token = u"t"_s, .operation = u"call"_s, .name = tool, .arguments = std::move(arguments)},
            [this, at](NiltAutomationWireResponse response) { answers[at] = std::move(response); });
    }
    // True as well when nothing has been sent, so send the calls before waiting on it.
    bool allAnswered() const
    {
        return std::ranges::all_of(answers, [](const auto& answer) { return answer.has_value(); });
    }
    // Call it only for a slot that has been answered, because the slot itself is read without a
    // check.
    double historyCountIn(std::size_t at) const
    {
        const NiltJSONObject* summary = answers[at]->result ? answers[at]->result->objectValue() : nullptr;
        // A failed call or a result without the count gives -1, which no real history length
        // equals, so the comparison fails with a readable number.
        return summary && summary->contains(u"historyCount"_s) ? *summary->at(u"historyCount"_s).numberValue() : -1;
    }
};

// A canvas whose edits a window leaves to a worker, as the window runs them.
struct WorkedCanvas {
    // 2100 by 2100 is 4.41 million pixels. The tests count on work of this size still being under
    // way when send returns.
    test::PaintFixture paint{2100, 2100};
    // Refers into paint, so paint has to be declared before it.
    ImageEditorViewModel& model = paint.model;

    WorkedCanvas()
    {
        // Set before the model becomes the registry's target, so every call that reaches this
        // canvas finds the worker in use.
        ImageEditorBackgroundWork::setRunsInBackground(model, true);
        NiltAutomationRegistry::shared().setActiveViewModel(&model);
    }
    // The body of a destructor runs before the members are destroyed, so the registry lets go of
    // the model while it still exists.
    ~WorkedCanvas() { NiltAutomationRegistry::shared().setActiveViewModel(nullptr); }
};

// Each tool whose work a window runs on a worker answers once that work has
// landed, and the call sent right after it runs on the document it left:
// an opacity change, a filter, a save neither throw the work away nor are
// refused or dropped for it.
TEST_F(RegistryTest, ACallAnswersOnceItsWorkHasLandedAndTheNextRunsAfterIt)
{
    // Gives the saves a real place to write to, and removes it with its files when the test ends.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const NiltJSONObject opacity{{u"opacity"_s, 0.5}};
    const NiltJSONObject filter{{u"filter"_s, u"gaussianBlur"_s},
                                {u"settings"_s, NiltJSONObject{{u"gaussianBlurRadius"_s, 1}}},
                                {u"action"_s, u"apply"_s}};
    // The save cases share this path, so the later ones write over the file an earlier one left.
    const NiltJSONObject save{{u"path"_s, folder.filePath(u"next.psd"_s)}};
    const NiltJSONObject gradient{{u"points"_s, NiltJSONArray{NiltJSONObject{{u"x"_s, 0}, {u"y"_s, 0}},
                                                              NiltJSONObject{{u"x"_s, 2000}, {u"y"_s, 0}}}}};
    // The first tool of each pair adds one history step and the second adds nextSteps. A new pair
    // has to keep to that, since the checks in the loop add up exactly these numbers.
    const struct {
        QString tool;
        NiltJSONObject arguments;
        QString next;
        NiltJSONObject nextArguments;
        // A save adds no step of its own.
        int nextSteps;
    } cases[] = {
        {u"nilt.paint.gradient"_s, gradient, u"nilt.layer.set_opacity"_s, opacity, 1},
        {u"nilt.paint.gradient"_s, gradient, u"nilt.filter.configure"_s, filter, 1},
        {u"nilt.paint.gradient"_s, gradient, u"nilt.psd.save"_s, save, 0},
        {u"nilt.layer.flatten"_s, {}, u"nilt.psd.save"_s, save, 0},
        {u"nilt.layer.merge_visible"_s, {}, u"nilt.layer.set_opacity"_s, opacity, 1},
        {u"nilt.layer.merge_down"_s, {}, u"nilt.psd.save"_s, save, 0},
        {u"nilt.layer.stamp_visible"_s, {}, u"nilt.layer.set_opacity"_s, opacity, 1},
        {u"nilt.mask.action"_s, {{u"action"_s, u"addRevealAll"_s}}, u"nilt.layer.set_opacity"_s, opacity, 1},
        {u"nilt.selection.feather"_s, {{u"radius"_s, 4}}, u"nilt.layer.set_opacity"_s, opacity, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(qPrintable(c.tool + u" then "_s + c.next));
        // A new canvas for each pair, so no history, selection or running work carries over from
        // the pair before.
        WorkedCanvas canvas;
        // Gives the feather case a selection to work on. The history is counted after this edit,
        // so the count below starts from the document the calls will see.
        canvas.paint.fixture.editDocument(
            [](ImageEditorDocument& d) { d.selection = ImageEditorSelection::fromRect(QRectF(100, 100, 1500, 1500)); });
        const double before = double(canvas.paint.historyCount());
        DispatchedCalls calls;
        calls.send(c.tool, c.arguments);
        // Sent without waiting for the first, so it arrives while that call's work is still under
        // way and has to be held back.
        calls.send(c.next, c.nextArguments);
        EXPECT_FALSE(calls.answers[0]) << "answered before its work landed";
        // An ASSERT, because the lines below read both answers and an empty slot must not be read.
        ASSERT_TRUE(test::waitUntil([&] { return calls.allAnswered(); }, 60000));
        EXPECT_TRUE(calls.answers[0]->ok) << qPrintable(calls.answers[0]->error.value_or(QString()));
        EXPECT_TRUE(calls.answers[1]->ok) << qPrintable(calls.answers[1]->error.value_or(QString()));
        // With 3 steps before, the first answer must say 4. A 3 would mean it was made before the
        // work landed, and a 5 that it was made after the second call had run.
        EXPECT_EQ(calls.historyCountIn(0), before + 1) << "the summary is read once the work has landed";
        // From the same 3 steps, the gradient and the opacity change end at 5, while the gradient
        // and a save end at 4.
        EXPECT_EQ(double(canvas.paint.historyCount()), before + 1 + c.nextSteps) << "both calls are in the history";
        EXPECT_FALSE(ImageEditorBackgroundWork::isRunning(canvas.model));
    }
}

// A client that polls "status" while a call's work runs hears that the
// editor is busy, and the call's own answer says it no longer is.
TEST_F(RegistryTest, StatusSaysBusyWhileACallsWorkRunsAndTheAnswerSaysItIsDone)
{
    const NiltJSONObject gradient{{u"points"_s, NiltJSONArray{NiltJSONObject{{u"x"_s, 0}, {u"y"_s, 0}},
                                                              NiltJSONObject{{u"x"_s, 2000}, {u"y"_s, 0}}}}};
    WorkedCanvas canvas;
    // Uses the form of handle that returns its answer directly. It is not queued behind the
    // running call, so it can look at the registry in the middle of the work.
    const auto busy = [] {
        const auto status = NiltAutomationRegistry::shared().handle(request(u"status"_s));
        return status.result->objectValue()->at(u"busy"_s);
    };
    // The idle value is checked first, so the true further down can only come from the call.
    EXPECT_EQ(busy(), NiltJSONValue(false));
    DispatchedCalls calls;
    calls.send(u"nilt.paint.gradient"_s, gradient);
    // The next check has a meaning only while the call is unanswered, so the test stops here if
    // the answer has already come.
    ASSERT_FALSE(calls.answers[0]);
    EXPECT_EQ(busy(), NiltJSONValue(true));
    ASSERT_TRUE(test::waitUntil([&] { return calls.allAnswered(); }, 60000));
    ASSERT_TRUE(calls.answers[0]->ok);
    // This value is taken from the call's own answer and not asked for afterwards: when the answer
    // is put together, the call no longer counts itself.
    EXPECT_EQ(calls.answers[0]->result->objectValue()->at(u"busy"_s), NiltJSONValue(false));
    // The status operation gets time to turn false here, since only the call's own answer is held
    // to say so at once.
    EXPECT_TRUE(test::waitUntil([&] { return busy() == NiltJSONValue(false); }, 60000));
}

// The status tool, asked in a call as a client's calls are, does not count
// that call as busy work: alone it answers as the status operation does,
// and only a call waiting behind it makes it busy.
TEST_F(RegistryTest, TheStatusToolCountsNoCallButOthersAsBusy)
{
    const NiltJSONObject gradient{{u"points"_s, NiltJSONArray{NiltJSONObject{{u"x"_s, 0}, {u"y"_s, 0}},
                                                              NiltJSONObject{{u"x"_s, 2000}, {u"y"_s, 0}}}}};
    WorkedCanvas canvas;
    // A missing or failed answer gives a default JSON value, so the comparison fails without
    // reading a result that is not there.
    const auto busyIn = [](const std::optional<NiltAutomationWireResponse>& answer) {
        return answer && answer->ok ? answer->result->objectValue()->at(u"busy"_s) : NiltJSONValue();
    };
    // Asked while nothing runs, as the value the status tool has to match when it is alone.
    const NiltAutomationWireResponse operation = NiltAutomationRegistry::shared().handle(request(u"status"_s));
    DispatchedCalls alone;
    alone.send(u"nilt.app.status"_s);
    ASSERT_TRUE(test::waitUntil([&] { return alone.allAnswered(); }, 60000));
    EXPECT_EQ(busyIn(alone.answers[0]), NiltJSONValue(false));
    EXPECT_EQ(busyIn(alone.answers[0]), busyIn(operation));

    DispatchedCalls queued;
    // Three calls in a row: when the first status runs, the second still waits behind it, so it
    // says true. When the second runs, nothing is left but itself, so it says false.
    queued.send(u"nilt.paint.gradient"_s, gradient);
    queued.send(u"nilt.app.status"_s);
    queued.send(u"nilt.app.status"_s);
    ASSERT_TRUE(test::waitUntil([&] { return queued.allAnswered(); }, 60000));
    EXPECT_EQ(busyIn(queued.answers[1]), NiltJSONValue(true)) << "a call still waits behind it";
    EXPECT_EQ(busyIn(queued.answers[2]), NiltJSONValue(false));
}

// The calls whose work a window leaves to a worker on a large canvas (a
// filter, an adjustment, a fill of the selection, an image resize, an undo
// that makes its bitmaps again) hand it to the worker there too rather than run it in the call's
// turn: the call is not answered before the work has landed, and then with
// the document and the summary the same call makes at once.
TEST_F(RegistryTest, ToolsAWindowRunsOnAWorkerAnswerOnceTheirWorkHasLanded)
{
    const NiltJSONObject blur{{u"filter"_s, u"gaussianBlur"_s},
                              {u"settings"_s, NiltJSONObject{{u"gaussianBlurRadius"_s, 2}}},
                              {u"action"_s, u"apply"_s}};
    // Changes the document directly and not through a tool, so the selection is there before the
    // call under test begins.
    const auto selectAtOnce = [](ImageEditorViewModel& model) {
        model.document.modify(
            [](ImageEditorDocument& d) { d.selection = ImageEditorSelection::fromRect(QRectF(100, 100, 1500, 1500)); });
    };
    // Written into the layer's own pixels, over all of it: the undo makes
    // more than a frame's bitmaps, not only shares them back.
    const auto fillAtOnce = [](ImageEditorViewModel& model) {
        model.document.modify(
            [](ImageEditorDocument& d) { d.selection = ImageEditorSelection::fromRect(QRectF(0, 0, 2100, 2100)); });
        // Called with the model itself, so the model need not be the active window. A failed
        // ASSERT leaves only this lambda, which has to return void for it to compile.
        ASSERT_TRUE(NiltAutomationRegistry::shared().callTool(u"nilt.selection.edit"_s,
                                                              {{u"action"_s, u"fillForeground"_s}}, model));
    };

    // The steps in before are run on both canvases, so the call under test starts from the same
    // document on each.
    const struct {
        QString tool;
        NiltJSONObject arguments;
        std::vector<std::function<void(ImageEditorViewModel&)>> before;
    } cases[] = {
        {u"nilt.filter.apply"_s, {{u"filter"_s, u"findEdges"_s}}, {}},
        {u"nilt.filter.configure"_s, blur, {}},
        {u"nilt.adjustment.apply"_s, {{u"adjustment"_s, u"brightness"_s}, {u"amount"_s, 0.2}}, {}},
        {u"nilt.adjustment.configure"_s,
         {{u"adjustment"_s, u"exposure"_s}, {u"amount"_s, 0.5}, {u"action"_s, u"apply"_s}},
         {}},
        {u"nilt.selection.edit"_s, {{u"action"_s, u"fillForeground"_s}}, {selectAtOnce}},
        {u"nilt.canvas.resize_image"_s, {{u"width"_s, 1500}, {u"height"_s, 1200}}, {}},
        {u"nilt.history.undo"_s, {}, {fillAtOnce}},
    };
    // The red square on a plain ground gives the filters edges to work on. Both canvases are drawn
    // by this one function, so any later difference comes from how the call was run.
    const auto drawn = [](QPainter& painter) {
        painter.fillRect(0, 0, 2100, 2100, QColor(90, 120, 160));
        painter.fillRect(500, 500, 800, 800, Qt::red);
    };
    // Gathers the bitmaps in layer order, so comparing two lists also compares the number of
    // layers. QImage compares by content, so equal pixels in separate buffers count as equal.
    const auto layerBitmaps = [](const ImageEditorViewModel& model) {
        std::vector<QImage> bitmaps;
        for (const ImageEditorLayer& layer : model.document.get().layers)
            bitmaps.push_back(layer.image.bitmap);
        return bitmaps;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(qPrintable(c.tool));
        // The reference run: background work is not switched on for this model, so callTool
        // returns with the edit made and its result can serve as the expected answer.
        test::PaintFixture atOnce(2100, 2100, drawn);
        for (const auto& step : c.before)
            step(atOnce.model);
        const NiltAutomationResult<NiltJSONValue> expected =
            NiltAutomationRegistry::shared().callTool(c.tool, c.arguments, atOnce.model);
        ASSERT_TRUE(expected) << qPrintable(expected.error().errorDescription());

        test::PaintFixture paint(2100, 2100, drawn);
        for (const auto& step : c.before)
            step(paint.model);
        // Switched on only after the preparing steps, which must be finished, and not left on a
        // worker, when the call is sent.
        ImageEditorBackgroundWork::setRunsInBackground(paint.model, true);
        NiltAutomationRegistry::shared().setActiveViewModel(&paint.model);
        DispatchedCalls calls;
        calls.send(c.tool, c.arguments);
        EXPECT_FALSE(calls.answers[0]) << "answered before its work landed";
        // A missing answer alone could also mean that the call is still waiting its turn. This
        // shows that its work has really begun on the worker.
        EXPECT_TRUE(ImageEditorBackgroundWork::isRunning(paint.model)) << "the work was not handed to the worker";
        ASSERT_TRUE(test::waitUntil([&] { return calls.allAnswered(); }, 60000));
        ASSERT_TRUE(calls.answers[0]->ok) << qPrintable(calls.answers[0]->error.value_or(QString()));
        const NiltJSONObject* answer = calls.answers[0]->result->objectValue();
        ASSERT_TRUE(answer);
        // Both canvases took the same steps, so the counts can be compared directly. A summary
        // made too early would be one step behind.
        EXPECT_EQ(answer->at(u"historyCount"_s), expected->objectValue()->at(u"historyCount"_s));
        EXPECT_EQ(answer->at(u"status"_s), expected->objectValue()->at(u"status"_s));
        // Matters for the image resize, which takes the canvas from 2100 by 2100 to 1500 by 1200.
        EXPECT_EQ(paint.model.document.get().canvasSize, atOnce.model.document.get().canvasSize);
        EXPECT_EQ(layerBitmaps(paint.model), layerBitmaps(atOnce.model));
        // The model goes away at the end of this round, so the registry gives it up first. The
        // next round makes its reference run before it sets a window again.
        NiltAutomationRegistry::shared().setActiveViewModel(nullptr);
    }
}

// A stroke laid on a worker whose landing finds its layer still read by
// work that gave its copy up waits for that reading, as a stroke released
// by hand does; its call answered meanwhile, with the history as it was
// before the stroke, which landed only at the next call.
TEST_F(RegistryTest, AStrokeWaitingForAReadingOfItsLayerLandsBeforeItsCallAnswers)
{
    auto viewModel = test::makeViewModel(QSizeF(64, 48));
    ImageEditorBackgroundWork::setRunsInBackground(*viewModel, true);
    NiltAutomationRegistry& registry = NiltAutomationRegistry::shared();
    registry.setActiveViewModel(viewModel.get());
    // Makes a pixel layer for the stroke to land on. The answer is used at once, so this call has
    // to be finished when handle returns.
    ASSERT_TRUE(registry
                    .handle({.token = u"t"_s,
                             .operation = u"call"_s,
                             .name = u"nilt.layer.create"_s,
                             .arguments = NiltJSONObject{{u"kind"_s, u"pixel"_s}}})
                    .ok);
    test::fillSelectedLayers(*viewModel);
    // A reading of the document (a panel's thumbnail, say) that has not yet
    // heard that the stroke gave its copy up.
    const std::shared_ptr<ImageEditorLentDocument> lent = ImageEditorLentDocument::lend(viewModel->document.get());
    // Kept in an optional so that the test can end the reading at a moment of its choosing. It has
    // to stay open during the whole stroke, or nothing would stand in the way of the landing.
    std::optional<ImageEditorLentDocument::Reading> reading = lent->read();
    ASSERT_TRUE(reading);

    // Counted after the layer is made and filled, so that the stroke is the only step that can
    // follow.
    const std::size_t history = viewModel->document.get().history.size();
    const auto point = [](double x, double y) { return NiltJSONObject{{u"x"_s, x}, {u"y"_s, y}}; };
    std::optional<NiltAutomationWireResponse> answer;
    // The callback writes to a local by reference, so the test must not end normally before the
    // answer has come.
    registry.handle(
        {.token = u"t"_s,
         .operation = u"call"_s,
         .name = u"nilt.paint.stroke"_s,
         .arguments = NiltJSONObject{{u"points"_s, NiltJSONArray{point(4, 4), point(60, 40)}}, {u"size"_s, 6.0}}},
        [&](NiltAutomationWireResponse response) { answer = std::move(response); });
    ASSERT_TRUE(test::waitUntil([&] { return answer.has_value(); }));
    // Read while the reading is still held. Counted after the reset below, a stroke that landed
    // only because the layer became free would pass as well.
    const std::size_t answeredWith = viewModel->document.get().history.size();
    reading.reset();
    ASSERT_TRUE(answer->ok) << qPrintable(answer->error.value_or(QString()));
    EXPECT_EQ(answeredWith, history + 1) << "the stroke landed before its answer";
    // The answer's own count must agree with the document: after 3 steps both have to say 4.
    EXPECT_EQ(answer->result->objectValue()->at(u"historyCount"_s), NiltJSONValue(double(history + 1)));
}

// Work whose document another hand wrote meanwhile is not applied: its call
// says so, and the call after it runs all the same.
TEST_F(RegistryTest, ACallWhoseWorkIsThrownAwayAnswersWithAnError)
{
    WorkedCanvas canvas;
    const std::size_t before = canvas.paint.historyCount();
    DispatchedCalls calls;
    calls.send(u"nilt.paint.gradient"_s, {{u"points"_s, NiltJSONArray{NiltJSONObject{{u"x"_s, 0}, {u"y"_s, 0}},
                                                                      NiltJSONObject{{u"x"_s, 2000}, {u"y"_s, 0}}}}});
    // The edit below has to fall while the worker is busy. Once the work had landed there would be
    // nothing left to throw away.
    ASSERT_TRUE(ImageEditorBackgroundWork::isRunning(canvas.model));
    // A new name changes no pixels, yet it is enough: the work belongs to the document as it was
    // when the work began.
    canvas.paint.fixture.editDocument([](ImageEditorDocument& d) { d.layers.editBack().name = u"Renamed"_s; });
    calls.send(u"nilt.layer.set_opacity"_s, {{u"opacity"_s, 0.5}});
    ASSERT_TRUE(test::waitUntil([&] { return calls.allAnswered(); }, 60000));
    EXPECT_FALSE(calls.answers[0]->ok);
    // The client gets the text of the string table for this status, not its key.
    EXPECT_EQ(calls.answers[0]->error, L10n::string(u"imageEditor.status.workDiscarded"_s));
    EXPECT_TRUE(calls.answers[1]->ok);
    // The discarded gradient adds no step, and neither does the rename made straight on the
    // document. With 3 steps before, the history ends at 4.
    EXPECT_EQ(canvas.paint.historyCount(), before + 1) << "the opacity change alone";
}

TEST(AutomationErrors, DescriptionsCarryTheirPrefixes)
{
    EXPECT_EQ(NiltAutomationCallError::invalidArgument(u"Missing string argument: action"_s).errorDescription(),
              u"Invalid argument: Missing string argument: action"_s);
    EXPECT_EQ(NiltAutomationCallError::notFound(u"Tool x"_s).errorDescription(), u"Not found: Tool x"_s);
    // The message of a failed operation goes out as it was given, without a prefix like the two
    // above.
    EXPECT_EQ(NiltAutomationCallError::operationFailed(u"No."_s).errorDescription(), u"No."_s);
}

TEST(AutomationArguments, RequiredReadersNeverConvertBetweenTypes)
{
    // Values a lenient reader would accept: a number written as text, and 1 in place of true. The
    // readers have to refuse them.
    const NiltJSONObject arguments{{u"text"_s, u" "_s},
                                   {u"empty"_s, u""_s},
                                   {u"number"_s, u"3"_s},
                                   {u"flag"_s, 1},
                                   {u"id"_s, u"6f1c5a1e-3b7d-4c2a-9e8f-0123456789ab"_s},
                                   {u"infinite"_s, std::numeric_limits<double>::infinity()}};
    // A single space is a text like any other. Only the empty string is treated as missing, with
    // the same message an absent one gets.
    EXPECT_EQ(requiredStringArgument(u"text"_s, arguments), u" "_s);
    EXPECT_EQ(requiredStringArgument(u"empty"_s, arguments).error().message, u"Missing string argument: empty"_s);
    EXPECT_EQ(requiredNumberArgument(u"number"_s, arguments).error().message, u"Missing number argument: number"_s);
    // Infinity is a double, but it is reported just like a number that was never sent.
    EXPECT_EQ(requiredNumberArgument(u"infinite"_s, arguments).error().message, u"Missing number argument: infinite"_s);
    EXPECT_EQ(requiredBoolArgument(u"flag"_s, arguments).error().message, u"Missing boolean argument: flag"_s);
    // An id is read in lower case and written in upper case, so compare ids as values and not by
    // the text a client sent.
    EXPECT_EQ(automationUUIDText(*requiredUUIDArgument(arguments)), u"6F1C5A1E-3B7D-4C2A-9E8F-0123456789AB"_s);
    // Braces around the id, the form QUuid writes by default, are refused.
    EXPECT_EQ(requiredUUIDArgument({{u"id"_s, u"{6f1c5a1e-3b7d-4c2a-9e8f-0123456789ab}"_s}}).error().message,
              u"Invalid UUID argument: id"_s);
    // The id is read as a string first, so a missing one gets the string message and not the one
    // about UUIDs.
    EXPECT_EQ(requiredUUIDArgument({}).error().message, u"Missing string argument: id"_s);
}

TEST(AutomationArguments, ColoursNameTheComponentAlone)
{
    const auto colour = [](NiltJSONValue value) { return optionalColorArgument(u"color"_s, {{u"color"_s, value}}); };
    // Two layers: the outer one tells whether reading failed, the inner one whether a colour was
    // given. An absent colour is no error, so only the inner one is empty.
    EXPECT_FALSE(optionalColorArgument(u"color"_s, {})->has_value());
    EXPECT_EQ(colour(NiltJSONArray{}).error().message, u"color must be an object"_s);
    // Green and blue are missing here too. The answer names red because the components are checked
    // in order and the first wrong one ends the reading.
    EXPECT_EQ(colour(NiltJSONObject{{u"red"_s, 2}}).error().message, u"red must be between 0 and 1"_s);
    EXPECT_EQ(colour(NiltJSONObject{{u"red"_s, 1}, {u"green"_s, 0}}).error().message,
              u"Missing number argument: blue"_s);
    // No alpha is given, so it becomes 1, and the object written back below names it outright.
    const auto opaque = colour(NiltJSONObject{{u"red"_s, 1}, {u"green"_s, 0.5}, {u"blue"_s, 0}});
    EXPECT_EQ(**opaque, (RGBAColor{1, 0.5, 0, 1}));
    EXPECT_EQ(NiltJSONValue(automationColorObject(**opaque)),
              NiltJSONValue(NiltJSONObject{{u"red"_s, 1}, {u"green"_s, 0.5}, {u"blue"_s, 0}, {u"alpha"_s, 1}}));
}

// Makes a valid red stop by default. The position may be any JSON value, so that a test can also
// put a wrong type there.
NiltJSONValue stop(NiltJSONValue position, NiltJSONObject extra = {})
{
    NiltJSONObject object{{u"position"_s, position},
                          {u"color"_s, NiltJSONObject{{u"red"_s, 1}, {u"green"_s, 0}, {u"blue"_s, 0}}}};
    // Assigns over what is there, so an extra "color" replaces the red one. A plain insert would
    // leave the old value and the wrong one would never be tested.
    for (auto& [key, value] : extra)
        object.insert_or_assign(key, value);
    return object;
}

TEST(AutomationArguments, GradientStopsAreCheckedInOrder)
{
    const QString label = u"stops"_s;
    // The number of items is checked first, so one stop fails although the stop itself is valid,
    // and 17 fail by one. After that the message names the first wrong stop, counted from 0, and
    // the path to the value in it.
    const std::pair<NiltJSONArray, QString> failures[] = {
        {{stop(0)}, u"stops must contain 2 to 16 items"_s},
        {NiltJSONArray(17, stop(0)), u"stops must contain 2 to 16 items"_s},
        {{stop(0), 3}, u"stops[1] must be an object"_s},
        {{stop(NiltJSONObject{}), stop(1)}, u"stops[0].position is required"_s},
        {{stop(0), stop(1.5)}, u"stops[1].position must be between 0 and 1"_s},
        {{stop(0, {{u"midpoint"_s, u"0.5"_s}}), stop(1)}, u"stops[0].midpoint must be a number"_s},
        {{stop(0, {{u"color"_s, NiltJSONObject{{u"red"_s, 1}, {u"green"_s, 0}}}}), stop(1)},
         u"stops[0].color.blue is required"_s},
        {{stop(0, {{u"color"_s, 1}}), stop(1)}, u"stops[0].color must be an object"_s},
        {{stop(0), stop(0.7), stop(0.3), stop(1)}, u"stops must be ordered and span positions 0 through 1"_s},
        {{stop(0.01), stop(1)}, u"stops must be ordered and span positions 0 through 1"_s},
    };
    for (const auto& [items, message] : failures)
        EXPECT_EQ(gradientStopsArgument(items, label).error().message, message);
    EXPECT_EQ(gradientStopsArgument(1, label).error().message, u"stops must be an array"_s);

    // The ends may be off by a little: 0.00005 and 0.99995 count as 0 and 1, while 0.01 above does
    // not. Two stops may share a position, as the pair at 0.5 does.
    const auto stops = gradientStopsArgument(NiltJSONArray{stop(0.00005), stop(0.5), stop(0.5), stop(0.99995)}, label);
    ASSERT_TRUE(stops.has_value());
    // The position is kept as it was sent and not moved to 0. The midpoint and alpha, which were
    // not sent, become 0.5 and 1.
    EXPECT_EQ(stops->front().position, 0.00005);
    EXPECT_EQ(stops->front().midpoint, 0.5);
    EXPECT_EQ(stops->front().alpha, 1);
    // Sixteen items are still allowed, so this list passes the count and fails because its stops
    // all sit at 0.5 and do not span 0 to 1.
    EXPECT_TRUE(gradientStopsArgument(NiltJSONArray(16, stop(0.5)), label).has_value() == false);
}

TEST(AutomationArguments, PointReaders)
{
    // Wraps one element as the whole list of points, so each case below shows only the point it is
    // about.
    const auto point = [](NiltJSONObject element) { return NiltJSONObject{{u"points"_s, NiltJSONArray{element}}}; };
    // This reader has no error to give: half a point, or a coordinate sent as text, simply counts
    // as no point.
    EXPECT_FALSE(optionalPointArgument({{u"x"_s, 10}}));
    EXPECT_FALSE(optionalPointArgument({{u"x"_s, u"10"_s}, {u"y"_s, 20}}));
    EXPECT_EQ(optionalPointArgument({{u"x"_s, 10}, {u"y"_s, 20}}), QPointF(10, 20));
    // A million either way is still accepted. 1e308 is finite too but is refused, so being finite
    // is not enough for a position.
    EXPECT_EQ(optionalPointArgument({{u"x"_s, -1e6}, {u"y"_s, 1e6}}), QPointF(-1e6, 1e6));
    EXPECT_FALSE(optionalPointArgument({{u"x"_s, 10}, {u"y"_s, 1e308}})) << "no place a layer can be put";

    EXPECT_EQ(requiredPointArrayArgument({}).error().message, u"Missing point array: points"_s);
    EXPECT_EQ(requiredPointArrayArgument({{u"points"_s, NiltJSONArray{}}}).error().message,
              u"Point array cannot be empty"_s);
    EXPECT_EQ(requiredPointArrayArgument(point({{u"x"_s, 1}})).error().message, u"Each point needs numeric x and y"_s);

    const QSizeF canvas(100, 50);
    // Values that are not finite are refused, not brought into range as the finite ones below are.
    // One tilt without the other is refused as well.
    const std::pair<NiltJSONObject, QString> failures[] = {
        {{{u"x"_s, std::numeric_limits<double>::infinity()}, {u"y"_s, 1}}, u"Brush point coordinates must be finite"_s},
        {{{u"x"_s, 1}, {u"y"_s, 1}, {u"tiltX"_s, 0.5}}, u"Each stylus point needs both tiltX and tiltY"_s},
        {{{u"x"_s, 1}, {u"y"_s, 1}, {u"pressure"_s, std::numeric_limits<double>::quiet_NaN()}},
         u"Brush pressure must be finite"_s},
    };
    for (const auto& [element, message] : failures)
        EXPECT_EQ(requiredBrushSampleArrayArgument(point(element), canvas).error().message, message);
    // Finite values are brought into range. On the 100 by 50 canvas x goes from 150 to 100 and y
    // from -4 to 0, pressure from 3 to 1 and tiltX from -2 to -1. The tiltY of 0.25 is inside its
    // range and stays.
    const auto samples = requiredBrushSampleArrayArgument(point({{u"x"_s, 150},
                                                                 {u"y"_s, -4},
                                                                 {u"pressure"_s, 3},
                                                                 {u"tiltX"_s, -2},
                                                                 {u"tiltY"_s, 0.25},
                                                                 {u"extra"_s, u"ignored"_s}}),
                                                          canvas);
    ASSERT_TRUE(samples.has_value());
    EXPECT_EQ(samples->front().point, QPointF(100, 0));
    EXPECT_EQ(samples->front().pressure, 1.0);
    EXPECT_EQ(samples->front().tilt, (ImageEditorStylusTilt{-1, 0.25}));
    // A tilt that is not a number counts as absent.
    EXPECT_TRUE(requiredBrushSampleArrayArgument(point({{u"x"_s, 1}, {u"y"_s, 1}, {u"tiltX"_s, u"a"_s}}), canvas));
}

TEST(AutomationArguments, StateSummaryReadsTheEditorAfterTheCall)
{
    auto viewModel = test::makeViewModel();
    viewModel->workspace.statusText = u"Ready"_s;
    NiltJSONObject summary = automationStateSummary(*viewModel);
    EXPECT_EQ(summary.at(u"status"_s), NiltJSONValue(u"Ready"_s));
    EXPECT_EQ(summary.at(u"historyCount"_s), NiltJSONValue(double(viewModel->document.get().history.size())));
    EXPECT_EQ(summary.at(u"selectedLayerId"_s), automationUUIDValue(viewModel->document.get().selectedLayerID));

    // Edits a copy and assigns it back whole, which makes it the model's current document before
    // the second summary is read.
    ImageEditorDocument document = viewModel->document.get();
    document.selectedLayerID.reset();
    viewModel->document = document;
    // Without a selected layer the key stays in the summary with a null value, so a client can
    // read it without first asking whether it is there.
    EXPECT_TRUE(automationStateSummary(*viewModel).at(u"selectedLayerId"_s).isNull());
}

} // namespace
} // namespace nilt

namespace nilt {
namespace {

using namespace Qt::StringLiterals;

// Every route answers a tool clients can find in the catalogue, so a
// misspelt route name cannot hide a tool.
TEST(AutomationCatalogue, HoldsEveryToolOnceAndEveryRouteNamesOne)
{
    // A set keeps one of each name. With as many names as definitions, no name can occur twice.
    QSet<QString> names;
    for (const NiltAutomationToolDefinition& definition : NiltAutomationRegistry::toolDefinitions())
        names.insert(definition.name);
    // A tool added to or taken from the catalogue needs both numbers changed, here and in the next
    // line.
    EXPECT_EQ(NiltAutomationRegistry::toolDefinitions().size(), 146u);
    EXPECT_EQ(names.size(), 146);
    // Goes from the routes to the names: a route whose name is not in the catalogue fails and is
    // printed.
    for (const QString& route : NiltAutomationToolRoutes::all().names())
        EXPECT_TRUE(names.contains(route)) << route.toStdString();
}

} // namespace
} // namespace nilt

namespace nilt {
namespace {

using namespace Qt::StringLiterals;

// Every key of the English string table.
QSet<QString> stringTableKeys()
{
    QSet<QString> keys;
    // A path that starts with a colon is in the resources built into the program, so the test
    // needs no files beside it.
    const QDir folder(u":/l10n/en"_s);
    for (const QString& name : folder.entryList({u"*.json"_s}, QDir::Files)) {
        QFile file(folder.filePath(name));
        // A file that does not open is passed over. The caller checks the number of keys, so a
        // table that could not be read does not go unnoticed.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // Takes the outermost names of each file as the keys. A file that is not valid JSON gives
        // an empty object and so adds none.
        for (const QString& key : QJsonDocument::fromJson(file.readAll()).object().keys())
            keys.insert(key);
    }
    return keys;
}

// Arguments of the schema's types, each value wrong in its own way: texts no
// case or link is, `number` for every number, arrays and objects with
// nothing in them.
NiltJSONObject unlikelyArguments(const NiltJSONValue& schema, const std::optional<QString>& action, double number)
{
    NiltJSONObject arguments;
    const NiltJSONObject* object = schema.objectValue();
    // Without an object the iterator is only a placeholder. The condition below tests the object
    // first, so the placeholder is never compared or followed.
    const auto properties = object ? object->find(u"properties"_s) : NiltJSONObject::const_iterator();
    if (!object || properties == object->end() || !properties->second.objectValue())
        return arguments;
    for (const auto& [key, property] : *properties->second.objectValue()) {
        const NiltJSONObject* description = property.objectValue();
        // A property with no type, or whose type is not a single text, leaves this empty and falls
        // through to the last branch, which sends an empty object.
        const QString type = description && description->contains(u"type"_s)
                                 ? description->at(u"type"_s).stringValue().value_or(QString())
                                 : QString();
        if (type == u"string")
            arguments.emplace(key, u"https://example.net/§"_s);
        else if (type == u"number" || type == u"integer")
            arguments.emplace(key, number);
        else if (type == u"boolean")
            arguments.emplace(key, true);
        else if (type == u"array")
            arguments.emplace(key, NiltJSONArray{});
        else
            arguments.emplace(key, NiltJSONObject{});
    }
    // Comes after the loop so that it replaces the unlikely text the loop put under "action".
    // Otherwise no call would get past the choice of an action.
    if (action)
        arguments[u"action"_s] = *action;
    return arguments;
}

// What a client reads comes in English words, never as a string-table key,
// and can always be written as JSON: every tool is called without
// arguments, with unlikely ones, and with each of its actions, small numbers
// and huge ones.
TEST(AutomationCatalogue, EveryAnswerIsWritableAndNoErrorIsAStringTableKey)
{
    const QSet<QString> keys = stringTableKeys();
    // With no keys loaded the search below could find nothing and the test would pass without
    // checking anything.
    ASSERT_GT(keys.size(), 100);
    // Matches a word followed by at least two dotted parts, such as
    // "imageEditor.status.workDiscarded". A file name like "next.psd" has only one and is left
    // alone.
    const QRegularExpression keyLike(u"[A-Za-z]+(\\.[A-Za-z0-9]+){2,}"_s);
    for (const NiltAutomationToolDefinition& tool : NiltAutomationRegistry::toolDefinitions()) {
        // Starts with one call that has no arguments. A tool with three actions gets nine calls:
        // this one, two without a chosen action, and two for each action.
        std::vector<NiltJSONObject> calls{{}};
        // A small number, and one far beyond any size or position.
        for (const double number : {3.0, 1e300})
            calls.push_back(unlikelyArguments(tool.inputSchema, std::nullopt, number));
        // Each step down the schema gives a null pointer when the part is absent, so a tool
        // without properties or without a list of actions simply gets fewer calls.
        const NiltJSONObject* schema = tool.inputSchema.objectValue();
        const NiltJSONObject* properties =
            schema && schema->contains(u"properties"_s) ? schema->at(u"properties"_s).objectValue() : nullptr;
        const NiltJSONObject* action =
            properties && properties->contains(u"action"_s) ? properties->at(u"action"_s).objectValue() : nullptr;
        if (action && action->contains(u"enum"_s)) {
            for (const NiltJSONValue& name : *action->at(u"enum"_s).arrayValue()) {
                for (const double number : {3.0, 1e300})
                    calls.push_back(unlikelyArguments(tool.inputSchema, name.stringValue(), number));
            }
        }
        for (const NiltJSONObject& arguments : calls) {
            // A new model for each call, so that nothing a tool did, such as changing the document
            // to a huge size, can affect the next one.
            auto viewModel = test::makeViewModel();
            const auto result = NiltAutomationRegistry::shared().callTool(tool.name, arguments, *viewModel);
            // Names the tool and its arguments in every failure, since one test runs them all and
            // the line number alone would not tell which call it was.
            const std::string call = tool.name.toStdString() + " " + encodeJSONText(arguments)->toStdString();
            if (result) {
                // JSON has no way to write infinity or NaN. The huge number can bring them about:
                // 1e300 times itself is too large for a double and becomes infinity.
                EXPECT_TRUE(encodeJSONText(*result).has_value()) << call;
                continue;
            }
            // A refusal is a proper outcome here, as most arguments are meant to be wrong. Only
            // its wording is checked.
            const QString text = result.error().errorDescription();
            auto words = keyLike.globalMatch(text);
            while (words.hasNext()) {
                const QString word = words.next().captured();
                // Looking like a key is not enough to fail: the word must be in the table, so
                // dotted text that only resembles a key does no harm.
                EXPECT_FALSE(keys.contains(word)) << call << ": " << text.toStdString();
            }
        }
    }
}

} // namespace
} // namespace nilt
