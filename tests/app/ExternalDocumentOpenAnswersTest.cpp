// An open asked for with a completion hears once how it ended, whichever
// way it ended: whoever waits for it (an automation call, and the calls
// queued behind it) never waits for ever, and hears the failure the window
// showed. It hears at once when the open stops to ask the user, so that it
// need not wait on them.
#include "ExternalDocumentOpenCoordinatorFixture.h"

#include <utility>
#include <vector>

namespace nilt {
namespace {

using OpenOutcome = std::optional<std::expected<void, QString>>;

TEST(ExternalDocumentOpenAnswers, EveryOpenAnswersOnceHowItEnded)
{
    enum class Ends { installed, failed, silently };
    const struct {
        const char* what;
        QByteArray bytes;
        // The window asks before replacing its document; the read is held
        // until `meanwhile` has run.
        bool asks;
        bool holdsRead;
        std::function<void(OpenFixture&, const QUrl&)> meanwhile;
        Ends ends;
    } cases[] = {
        {"a file that opens", "9x7", false, false, {}, Ends::installed},
        {"a file that cannot be read", "!", false, false, {}, Ends::failed},
        {"a file that does not decode", "not a picture", false, false, {}, Ends::failed},
        {"the replacement agreed to", "9x7", true, false,
         [](OpenFixture& f, const QUrl&) { std::exchange(f.pendingQuestions, {}).at(0)(); }, Ends::installed},
        {"the replacement declined", "9x7", true, false,
         [](OpenFixture& f, const QUrl&) { f.pendingQuestions.clear(); }, Ends::silently},
        {"another open put in its place", "9x7", false, true,
         [](OpenFixture& f, const QUrl& url) {
             f.coordinator->open(f.add(QStringLiteral("other.png"), "5x5"));
             f.gate->release(url.toLocalFile());
         },
         Ends::silently},
        {"the window gone", "9x7", false, true,
         [](OpenFixture& f, const QUrl& url) {
             f.coordinator->detach(f.viewModel);
             f.gate->release(url.toLocalFile());
         },
         Ends::silently},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenFixture f;
        f.coordinator->attach(f.viewModel);
        const QUrl url = f.add(QStringLiteral("a.png"), c.bytes);
        f.asksQuestion = c.asks;
        if (c.holdsRead)
            f.gate->hold(url.toLocalFile());
        std::vector<OpenOutcome> answers;
        int askings = 0;
        f.coordinator->open(
            url, [&](OpenOutcome outcome) { answers.push_back(std::move(outcome)); }, [&] { ++askings; });
        // Told before the question is answered, and only when one is asked.
        EXPECT_EQ(askings, c.asks ? 1 : 0);
        EXPECT_TRUE(answers.empty());
        if (c.meanwhile)
            c.meanwhile(f, url);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !answers.empty(); }, test::eventTimeoutMs));
        ASSERT_TRUE(f.waitUntilIdle());
        test::settle();
        ASSERT_EQ(answers.size(), 1u) << "answered once";
        switch (c.ends) {
        case Ends::installed:
            ASSERT_TRUE(answers[0] && *answers[0]);
            ASSERT_EQ(f.installed.size(), 1u);
            EXPECT_EQ(f.installed[0].sourceName, QStringLiteral("a.png"));
            break;
        case Ends::failed:
            ASSERT_TRUE(answers[0] && !*answers[0]);
            EXPECT_EQ(answers[0]->error(), f.viewModel.workspace.statusText.get());
            EXPECT_EQ(f.alerts, std::vector<QString>{answers[0]->error()});
            break;
        case Ends::silently:
            EXPECT_FALSE(answers[0]);
            EXPECT_TRUE(std::ranges::none_of(
                f.installed, [](const Installed& i) { return i.sourceName == QStringLiteral("a.png"); }));
            break;
        }
    }
}

} // namespace
} // namespace nilt
