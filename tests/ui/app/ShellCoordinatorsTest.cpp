// The shell's decisions without windows: the registry, the title-bar
// record, the close gate, and the replacement and quit questions.
#include "support/EventLoopSupport.h"
#include "support/UnsavedDocumentsStandIn.h"
#include "support/ViewModelTestSupport.h"

#include "app/NiltApplicationTerminationCoordinator.h"
#include "app/NiltDocumentCloseGate.h"
#include "app/NiltDocumentReplacementCoordinator.h"
#include "app/NiltDocumentWindowMetadata.h"
#include "app/NiltDocumentWindowRegistry.h"

#include <QObject>
#include <gtest/gtest.h>

#include <functional>

namespace nilt {
namespace {

using test::makeViewModel;

TEST(DocumentWindowRegistry, KeepsOneEntryPerWindowAndForgetsTheDead)
{
    NiltDocumentWindowRegistry registry;
    auto first = makeViewModel();
    auto second = makeViewModel();
    QObject window;
    registry.registerWindow(&window, *first);
    // Registering the same window again replaces its view model instead of adding an entry, so the
    // lookup by the first view model now finds nothing.
    registry.registerWindow(&window, *second);
    EXPECT_EQ(registry.window(*first), nullptr);
    EXPECT_EQ(registry.window(*second), &window);

    // Held by pointer so that the test can destroy this window while the registry still has it
    // registered.
    auto closing = std::make_unique<QObject>();
    auto third = makeViewModel();
    registry.registerWindow(closing.get(), *third);
    // Three registrations leave two entries: the window, now paired with the second view model,
    // and the closing one.
    EXPECT_EQ(registry.liveEntries().size(), 2u);
    closing.reset(); // closed without unregistering
    const auto live = registry.liveEntries();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live.front().window, &window);
    EXPECT_EQ(registry.window(*third), nullptr);

    // A view model that went away leaves a dead entry too.
    QObject other;
    {
        auto gone = makeViewModel();
        registry.registerWindow(&other, *gone);
    }
    test::settle(); // the view model is deleted on its thread's loop
    // The entry left is the first window with the second view model. The other window is still
    // alive here, so its entry dropped out because its view model is gone.
    EXPECT_EQ(registry.liveEntries().size(), 1u);

    // Both remaining QObjects still exist at this point, so the empty list comes from
    // unregistering and not from a destroyed window.
    registry.unregisterWindow(&window);
    EXPECT_TRUE(registry.liveEntries().empty());
}

TEST(DocumentWindowMetadata, PrefersTheProjectFileName)
{
    test::UnsavedDocumentsStandIn documents;
    auto viewModel = makeViewModel(QStringLiteral("Starter"));
    EXPECT_EQ(NiltDocumentWindowMetadata::fromViewModel(*viewModel),
              (NiltDocumentWindowMetadata{QStringLiteral("Starter"), std::nullopt, false}));

    const QUrl poster = QUrl::fromLocalFile(QStringLiteral("/tmp/work/Poster.niltproject"));
    viewModel->documentLevel.setCurrentProjectURL(poster);
    documents.dirty.insert(viewModel.get());
    EXPECT_EQ(NiltDocumentWindowMetadata::fromViewModel(*viewModel),
              (NiltDocumentWindowMetadata{QStringLiteral("Poster.niltproject"), poster, true}));
}

TEST(DocumentCloseGate, AnArmedGateLetsOneCloseThrough)
{
    struct Case {
        bool armed;
        bool dirty;
        NiltDocumentCloseGateAction action;
    };
    // A confirmation is requested in one combination, unarmed and dirty. Arming overrides a dirty
    // document, and a clean one closes either way.
    const Case cases[] = {
        {false, false, NiltDocumentCloseGateAction::allow},
        {false, true, NiltDocumentCloseGateAction::requestConfirmation},
        {true, true, NiltDocumentCloseGateAction::allow},
        {true, false, NiltDocumentCloseGateAction::allow},
    };
    for (const Case& c : cases) {
        NiltDocumentCloseGate gate{c.armed};
        EXPECT_EQ(gate.consult(c.dirty), c.action) << "armed " << c.armed << " dirty " << c.dirty;
        // The pass is spent even when the document was clean and did not need it. Otherwise a
        // later close, with new unsaved work, would go through unasked.
        EXPECT_FALSE(gate.allowsNextClose);
    }
}

// A question that waits for the test to answer it.
struct PendingQuestions {
    std::vector<std::function<void(bool)>> completions;
    // Entries are added here and not taken out when a question is answered, so this is the full
    // record of who was asked and in what order, while completions shrinks with each answer.
    std::vector<QObject*> windows;

    void answer(bool proceed)
    {
        // A failed ASSERT returns from this helper alone; the calling test carries on after it.
        ASSERT_FALSE(completions.empty());
        // Copied out and erased before it is called, because a completion may ask the next
        // question at once. That pushes onto the same vector and could move the function while it
        // runs.
        auto completion = completions.front();
        completions.erase(completions.begin());
        completion(proceed);
    }
};

class ReplacementTest : public ::testing::Test {
protected:
    test::UnsavedDocumentsStandIn documents;
    PendingQuestions questions;
    QObject window;
    std::shared_ptr<ImageEditorViewModel> viewModel = makeViewModel();
    // The lookup knows one window, for the fixture's own view model, and gives null for any other.
    // The presenter stores the completion instead of answering, so a question stays open until
    // answer() is called. Both lambdas read fixture members through this, which is why those are
    // declared above.
    NiltDocumentReplacementCoordinator coordinator{
        [this](ImageEditorViewModel& model) { return &model == viewModel.get() ? &window : nullptr; },
        [this](QObject* shownOn, ImageEditorViewModel&, std::function<void(bool)> completion) {
            questions.windows.push_back(shownOn);
            questions.completions.push_back(std::move(completion));
        }};
    int performed = 0;
    std::function<void()> perform = [this] { ++performed; };
};

TEST_F(ReplacementTest, ACleanDocumentIsReplacedAtOnce)
{
    EXPECT_EQ(coordinator.requestReplacement(*viewModel, perform), NiltDocumentReplacementRequestResult::performed);
    EXPECT_EQ(performed, 1);
    EXPECT_TRUE(questions.completions.empty());
}

TEST_F(ReplacementTest, ADirtyDocumentIsReplacedOnlyAfterAProceedAnswer)
{
    documents.dirty.insert(viewModel.get());
    EXPECT_EQ(coordinator.requestReplacement(*viewModel, perform),
              NiltDocumentReplacementRequestResult::confirmationPresented);
    ASSERT_EQ(questions.windows, std::vector<QObject*>{&window});
    // A second request while the question shows is refused and dropped.
    EXPECT_EQ(coordinator.requestReplacement(*viewModel, perform), NiltDocumentReplacementRequestResult::blocked);
    EXPECT_EQ(performed, 0);
    questions.answer(false); // Cancel
    EXPECT_EQ(performed, 0);
    // The cancelled question has to be cleared, or the next request would come back as blocked.
    EXPECT_FALSE(coordinator.isAsking(*viewModel));

    EXPECT_EQ(coordinator.requestReplacement(*viewModel, perform),
              NiltDocumentReplacementRequestResult::confirmationPresented);
    questions.answer(true); // Don't Save
    // Three requests, one run: the first was cancelled, the second was blocked and not queued, and
    // the third was answered with proceed.
    EXPECT_EQ(performed, 1);
}

TEST_F(ReplacementTest, WithoutAWindowOrADocumentNothingIsReplaced)
{
    auto windowless = makeViewModel();
    // Marked dirty so that the request reaches the window lookup; a clean document would be
    // replaced without a question.
    documents.dirty.insert(windowless.get());
    EXPECT_EQ(coordinator.requestReplacement(*windowless, perform), NiltDocumentReplacementRequestResult::blocked);

    documents.dirty.insert(viewModel.get());
    coordinator.requestReplacement(*viewModel, perform);
    // Removed while the pointer can still be read from viewModel, so the set does not keep the
    // address of a deleted object.
    documents.dirty.erase(viewModel.get());
    viewModel.reset();
    // Lets the deletion run before the answer arrives, as the view model goes away on its thread's
    // event loop.
    test::settle();
    questions.answer(true); // the window's document went away meanwhile
    EXPECT_EQ(performed, 0);
}

class TerminationTest : public ::testing::Test {
protected:
    TerminationTest()
    {
        for (int i = 0; i < 3; ++i) {
            windows.push_back(std::make_unique<QObject>());
            viewModels.push_back(makeViewModel(QStringLiteral("Doc %1").arg(i)));
            // Every test here starts with three dirty documents; a test that wants a clean one
            // erases it.
            documents.dirty.insert(viewModels.back().get());
        }
    }

    NiltApplicationTerminationCoordinator makeCoordinator()
    {
        // The candidate list is built from the fixture's vectors when the coordinator calls for
        // it, not when it is made. A window that is reset keeps its slot, so window i still pairs
        // with view model i.
        return NiltApplicationTerminationCoordinator(
            [this] {
                std::vector<NiltDocumentTerminationCandidate> candidates;
                for (std::size_t i = 0; i < windows.size(); ++i)
                    candidates.push_back({windows[i].get(), viewModels[i].get()});
                return candidates;
            },
            [this](const NiltDocumentTerminationCandidate& candidate, std::function<void(bool)> completion) {
                questions.windows.push_back(candidate.window);
                questions.completions.push_back(std::move(completion));
            });
    }

    std::vector<QObject*> windowsAsked(std::initializer_list<int> indices) const
    {
        std::vector<QObject*> list;
        for (int index : indices)
            list.push_back(windows[std::size_t(index)].get());
        return list;
    }

    test::UnsavedDocumentsStandIn documents;
    std::vector<std::unique_ptr<QObject>> windows;
    std::vector<std::shared_ptr<ImageEditorViewModel>> viewModels;
    PendingQuestions questions;
    std::vector<bool> replies;
    // Records each reply, so the tests can tell no reply yet (empty) from a single true or false.
    std::function<void(bool)> reply = [this](bool terminate) { replies.push_back(terminate); };
};

TEST_F(TerminationTest, QuitsAtOnceWithoutUnsavedWork)
{
    documents.dirty.clear();
    auto coordinator = makeCoordinator();
    EXPECT_EQ(coordinator.handleTerminationRequest(reply), NiltTerminateReply::terminateNow);
    EXPECT_TRUE(questions.windows.empty());
    // The returned value is itself the answer to an immediate quit, so the callback is not used as
    // well.
    EXPECT_TRUE(replies.empty());
}

TEST_F(TerminationTest, AsksEachWindowInTurnAndQuitsAfterTheLast)
{
    auto coordinator = makeCoordinator();
    EXPECT_EQ(coordinator.handleTerminationRequest(reply), NiltTerminateReply::terminateLater);
    EXPECT_EQ(questions.windows, windowsAsked({0}));
    // A second quit while deciding: later, and the first request decides.
    EXPECT_EQ(coordinator.handleTerminationRequest([](bool) { FAIL() << "second reply used"; }),
              NiltTerminateReply::terminateLater);
    documents.dirty.erase(viewModels[0].get()); // saved
    questions.answer(true);
    EXPECT_EQ(questions.windows, windowsAsked({0, 1}));
    questions.answer(true); // discarded: still dirty, but the quit goes on
    EXPECT_EQ(questions.windows, windowsAsked({0, 1, 2}));
    EXPECT_TRUE(replies.empty());
    questions.answer(true);
    // One entry, not three: the reply comes once, after the last window, and not per question.
    EXPECT_EQ(replies, std::vector<bool>{true});
    EXPECT_FALSE(coordinator.isDeciding());
}

TEST_F(TerminationTest, CancelStopsTheQuitAndLaterWindowsAreNotAsked)
{
    auto coordinator = makeCoordinator();
    coordinator.handleTerminationRequest(reply);
    questions.answer(true);
    questions.answer(false);
    EXPECT_EQ(questions.windows, windowsAsked({0, 1}));
    // The earlier proceed answer produced no reply of its own; the cancel decides the whole
    // request.
    EXPECT_EQ(replies, std::vector<bool>{false});
    EXPECT_FALSE(coordinator.isDeciding());
    // The next request starts afresh.
    EXPECT_EQ(coordinator.handleTerminationRequest(reply), NiltTerminateReply::terminateLater);
    // Two questions from the cancelled request plus one from the new request make three.
    EXPECT_EQ(questions.windows.size(), 3u);
}

TEST_F(TerminationTest, AWindowSavedOrClosedBeforeItsTurnIsSkipped)
{
    auto coordinator = makeCoordinator();
    coordinator.handleTerminationRequest(reply);
    // Both changes happen after the request began and while window 0 is still being asked, so the
    // coordinator has to check each candidate when its turn comes.
    documents.dirty.erase(viewModels[1].get());
    windows[2].reset();
    questions.answer(true);
    EXPECT_EQ(questions.windows.size(), 1u);
    // No event loop turns between the answer and this check: skipping windows 1 and 2 and replying
    // happen inside the answer call.
    EXPECT_EQ(replies, std::vector<bool>{true});
}

} // namespace
} // namespace nilt
