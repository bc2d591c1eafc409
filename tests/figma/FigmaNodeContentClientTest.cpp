/*
 * Drives the node content client with in-memory fakes for its transport, its variable fetcher and
 * its image fetcher, which answer before their call returns, so a fetch can be checked like a
 * plain function call. An answer has its size, status and JSON judged first, then becomes a plan
 * whose variables are resolved before its images are fetched. The fixture shares the fakes with
 * the client, so a test can change an answer between two fetches and read afterwards what was
 * asked. Failures of the transport or the node answer end the fetch, while failures of the later
 * stages only mark the plan's items.
 */
#include "figma/NiltFigmaNodeContentClient.h"
#include "figma/NiltFigmaNodeIdentityValidation.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace nilt;
using NodeImportError = NiltFigmaNodeImportError;
using NodePlanResult = std::expected<NiltFigmaNodeImportPlan, NiltFigmaNodePlanFailure>;

namespace {

// Answers every request at once with the recorded response (or failure).
class NodeContentClientRecordedTransport : public NiltFigmaHTTPTransport {
public:
    std::expected<NiltFigmaHTTPResponse, NiltFigmaHTTPFailure> answer = NiltFigmaHTTPResponse{};
    std::vector<QNetworkRequest> requests;
    // The byte limit is ignored here, so an oversized body reaches the client whole and the
    // client's own check has to refuse it.
    void perform(const QNetworkRequest& sent, qint64, Completion done) override
    {
        requests.push_back(sent);
        // The answer is kept and not moved out, so one recorded answer serves repeated fetches.
        done(answer);
    }
};

class RecordedVariables : public NiltFigmaVariableFetching {
public:
    // Starts as a failure, so a test that sets no store runs the path where colours stay
    // unresolved.
    std::expected<NiltFigmaVariableStore, NiltFigmaAuthorizedMetadataError> answer =
        std::unexpected(NiltFigmaAuthorizedMetadataError::authorizationDenied);
    // When set, this task is cancelled inside the fetch, just before the answer is given. That
    // places the cancellation between two stages without threads or timers.
    std::shared_ptr<NiltFigmaTask> cancelWhileFetching;
    // Mutable because the overridden method is const and still has to count.
    mutable int calls = 0;
    void fetchVariables(const QString&, const NiltFigmaPersonalAccessToken&, Completion done) const override
    {
        ++calls;
        if (cancelWhileFetching)
            cancelWhileFetching->cancel();
        done(answer);
    }
};

class RecordedImages : public NiltFigmaImageAssetFetching {
public:
    std::expected<NiltFigmaImageAssets, NiltFigmaImageFetchFailure> answer = NiltFigmaImageAssets{};
    // Holds the references of the latest call only; an earlier set is overwritten.
    std::set<QString> asked;
    int calls = 0;
    void fetchImageAssets(const QString&, const std::set<QString>& references, const NiltFigmaPersonalAccessToken&,
                          std::shared_ptr<const NiltFigmaTask>, NiltFigmaImageAssetCompletion completion) override
    {
        ++calls;
        asked = references;
        completion(answer);
    }
};

struct NodeContentClientFixture {
    std::shared_ptr<NodeContentClientRecordedTransport> transport =
        std::make_shared<NodeContentClientRecordedTransport>();
    std::shared_ptr<RecordedVariables> variables = std::make_shared<RecordedVariables>();
    std::shared_ptr<RecordedImages> images = std::make_shared<RecordedImages>();
    // Members are initialised in the order they are declared, so the client must stay below the
    // three fakes it receives. Moved above them, it would be given pointers that are not yet
    // constructed.
    NiltFigmaNodeContentAPIClient client{QUrl(u"https://api.example.test"_qs), transport, images, variables};
    NiltFigmaPersonalAccessToken token = *NiltFigmaPersonalAccessToken::validating(u"figd_secret-123"_qs);

    // Turns the callback into a return value. This works only because the fakes answer
    // synchronously; a fake that kept its completion would leave result empty and later write to a
    // local that is gone.
    NodePlanResult fetch(const NiltFigmaLinkPreview& link, std::shared_ptr<const NiltFigmaTask> task = {})
    {
        std::optional<NodePlanResult> result;
        client.fetchPlan(link, token, std::move(task), [&](NodePlanResult r) { result = std::move(r); });
        EXPECT_TRUE(result) << "the completion was not called at once";
        // The fallback keeps a missed completion to one reported failure instead of reading an
        // empty optional.
        return result.value_or(std::unexpected(NiltFigmaNodePlanFailure{false, NodeImportError::transportFailed}));
    }
    void answer(int status, const QByteArray& body) { transport->answer = NiltFigmaHTTPResponse{status, body, {}}; }
};

// The node ID has the colon form used as a key in the answers, while the URL carries the same node
// with a hyphen.
NiltFigmaLinkPreview link(std::optional<QString> nodeID = u"1:2"_qs, std::optional<QString> version = std::nullopt)
{
    NiltFigmaLinkPreview preview;
    preview.fileKey = u"abc"_qs;
    preview.nodeID = std::move(nodeID);
    preview.versionID = std::move(version);
    preview.canonicalURL = QUrl(u"https://www.figma.com/design/abc?node-id=1-2"_qs);
    return preview;
}

// A frame at (10, 20) with two children: one filled by image "img", one black but with its fill
// bound to variable V1. The two children give the image stage and the variable stage something to
// do.
const QByteArray frameAnswer = R"({"name": "Kit", "version": "7", "nodes": {"1:2": {"document":
    {"id": "1:2", "name": "Card", "type": "FRAME", "absoluteBoundingBox": {"x": 10, "y": 20, "width": 100, "height": 50},
     "children": [{"id": "1:3", "name": "Photo", "type": "RECTANGLE",
                   "absoluteBoundingBox": {"x": 15, "y": 25, "width": 10, "height": 10},
                   "fills": [{"type": "IMAGE", "imageRef": "img"}]},
                  {"id": "1:4", "name": "Dot", "type": "ELLIPSE",
                   "absoluteBoundingBox": {"x": 30, "y": 30, "width": 4, "height": 4},
                   "fills": [{"type": "SOLID", "color": {"r": 0, "g": 0, "b": 0}}],
                   "boundVariables": {"fills": [{"type": "VARIABLE_ALIAS", "id": "V1"}]}}]}}}})";

// A plan that should have been an error fails the test here. The value returned then is only a
// filler, and it equals a real expected error in one case below, so the expectation above it must
// stay.
NodeImportError errorOf(const NodePlanResult& result)
{
    EXPECT_FALSE(result.has_value());
    return result ? NodeImportError::transportFailed : result.error().error;
}

} // namespace

TEST(FigmaNodeContentClient, AsksForOneNodeToDepthSixWithPaths)
{
    NodeContentClientFixture f;
    f.answer(200, frameAnswer);
    // The same link is tried without and with a version; only the second may add the version
    // parameter to the query.
    for (const auto& [version, query] :
         {std::pair{std::optional<QString>{}, u"ids=1:2&depth=6&geometry=paths"_qs},
          std::pair{std::optional<QString>{u"99"_qs}, u"ids=1:2&depth=6&geometry=paths&version=99"_qs}}) {
        NiltFigmaLinkPreview selected = link(u"1:2"_qs, version);
        // A starting point that differs from the node shows that the request is built from nodeID:
        // the query still has to say ids=1:2.
        selected.startingPointNodeID = u"5:5"_qs;
        ASSERT_TRUE(f.fetch(selected).has_value());
        const QNetworkRequest& sent = f.transport->requests.back();
        EXPECT_EQ(sent.url().path(), u"/v1/files/abc/nodes"_qs);
        // Comparing the fully decoded query makes the test independent of whether the colon was
        // percent-encoded.
        EXPECT_EQ(sent.url().query(QUrl::FullyDecoded), query);
        EXPECT_EQ(sent.rawHeader("X-Figma-Token"), QByteArray("figd_secret-123"));
        // Qt counts this in milliseconds, so the request gives up after 30 seconds without
        // progress.
        EXPECT_EQ(sent.transferTimeout(), 30000);
    }

    // Without a node there is nothing to ask for.
    const std::size_t before = f.transport->requests.size();
    EXPECT_EQ(errorOf(f.fetch(link(std::nullopt))), NodeImportError::nodeSelectionRequired);
    // An unchanged count shows the link was refused before anything was sent.
    EXPECT_EQ(f.transport->requests.size(), before);
}

TEST(FigmaNodeContentClient, TurnsBadAnswersIntoErrors)
{
    struct Case {
        const char* label;
        int status;
        QByteArray body;
        NodeImportError error;
    };
    // Only status 200 leads to parsing: the 201 case carries a good body and is still refused. A
    // null entry and an answer about another node both count as not found. The oversized body is
    // blank and would also fail as JSON, so responseTooLarge shows that size is judged before
    // parsing.
    const std::vector<Case> cases{
        {"bad request", 400, {}, NodeImportError::invalidRequest},
        {"forbidden", 403, {}, NodeImportError::authorizationDenied},
        {"no file", 404, {}, NodeImportError::fileNotFound},
        {"redirect", 302, {}, NodeImportError::invalidResponse},
        {"created", 201, frameAnswer, NodeImportError::invalidResponse},
        {"slow down", 429, {}, NodeImportError::rateLimited},
        {"down", 503, {}, NodeImportError::serviceUnavailable},
        {"not json", 200, "<html>", NodeImportError::invalidResponse},
        {"null node", 200, R"({"name": "Kit", "nodes": {"1:2": null}})", NodeImportError::nodeNotFound},
        {"other node", 200,
         R"({"name": "Kit", "nodes": {"9:9": {"document": {"id": "9:9", "name": "n", "type": "FRAME"}}}})",
         NodeImportError::nodeNotFound},
        {"repeated id", 200,
         R"({"name": "Kit", "nodes": {"1:2": {"document": {"id": "1:2", "name": "n", "type": "FRAME",
            "children": [{"id": "1:3", "name": "a", "type": "TEXT"}, {"id": "1:3", "name": "b", "type": "TEXT"}]}}}})",
         NodeImportError::invalidResponse},
        {"blank id", 200,
         R"({"name": "Kit", "nodes": {"1:2": {"document": {"id": "1:2", "name": "n", "type": "FRAME",
            "children": [{"id": " ", "name": "a", "type": "TEXT"}]}}}})",
         NodeImportError::invalidResponse},
        {"too large", 200, QByteArray(NiltFigmaNodeContentAPIClient::maximumResponseBytes + 1, ' '),
         NodeImportError::responseTooLarge},
    };
    NodeContentClientFixture f;
    for (const Case& c : cases) {
        f.answer(c.status, c.body);
        EXPECT_EQ(errorOf(f.fetch(link())), c.error) << c.label;
    }
    // Here no HTTP answer exists at all, and the transport's own error has to come through as the
    // matching import error.
    f.transport->answer =
        std::unexpected(NiltFigmaHTTPFailure{false, NiltFigmaAuthorizedMetadataError::transportFailed});
    EXPECT_EQ(errorOf(f.fetch(link())), NodeImportError::transportFailed);
    // A response without a status is refused even though its body would make a valid plan.
    f.transport->answer = NiltFigmaHTTPResponse{std::nullopt, frameAnswer, {}};
    EXPECT_EQ(errorOf(f.fetch(link())), NodeImportError::invalidResponse);
}

TEST(FigmaNodeContentClient, ValidatesTreeSizeAndIdentity)
{
    NiltFigmaNode root;
    root.id = u"0"_qs;
    root.children.emplace();
    // The root and children 1 to 1999 make exactly 2000 nodes, the largest tree accepted. The
    // extra child below is number 2001.
    for (int i = 1; i < 2000; ++i) {
        NiltFigmaNode child;
        child.id = QString::number(i);
        root.children->push_back(child);
    }
    EXPECT_TRUE(NiltFigmaNodeIdentityValidation::validateTree(root));
    NiltFigmaNode extra;
    extra.id = u"x"_qs;
    root.children->push_back(extra);
    EXPECT_EQ(NiltFigmaNodeIdentityValidation::validateTree(root), std::unexpected(NodeImportError::nodeLimitExceeded));
}

TEST(FigmaNodeContentClient, CompletesThePlanWithVariablesAndImages)
{
    NodeContentClientFixture f;
    f.answer(200, frameAnswer);
    NiltFigmaVariableStore store;
    // V1 belongs to collection C and holds an orange value for mode m, which differs from the
    // black sent in the node's own fill.
    store.collections[u"C"_qs] = {u"m"_qs, {u"m"_qs}};
    store.variables[u"V1"_qs] = {u"V1"_qs, u"C"_qs, {{u"m"_qs, {NiltFigmaVariableColor{1, 0.5, 0, 1}}}}};
    f.variables->answer = store;
    f.images->answer = NiltFigmaImageAssets{{u"img"_qs, {QByteArray("png"), {2, 2}}}};

    const NodePlanResult plan = f.fetch(link());
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->fileName, u"Kit"_qs);
    EXPECT_EQ(plan->version, u"7"_qs);
    EXPECT_EQ(plan->rootSourceID, u"1:2"_qs);
    EXPECT_EQ(plan->rootName, u"Card"_qs);
    EXPECT_EQ(plan->sourceCanonicalURL, link().canonicalURL);
    ASSERT_EQ(plan->items.size(), 3u);
    // Frames are relative to the root: the photo at (15, 25) less the root at (10, 20) gives (5,
    // 5).
    EXPECT_EQ(plan->items[1].frame, (NiltFigmaPlanRect{5, 5, 10, 10}));
    EXPECT_EQ(plan->items[1].targetKind, NiltFigmaNodeTargetKind::image);
    // The bound variable's colour replaces the black fill, and the issue checked next is gone
    // because the binding was resolved.
    EXPECT_EQ(plan->items[2].solidFill, (NiltFigmaPlanColor{1, 0.5, 0, 1}));
    EXPECT_FALSE(plan->items[2].hasIssue(NiltFigmaNodeMappingIssue::variableBindingPreserved));
    EXPECT_EQ(f.images->asked, std::set<QString>{u"img"_qs});
    EXPECT_EQ(plan->imageAssets.size(), 1u);

    // Failed stages leave the plan standing: colours unresolved, images missing.
    f.variables->answer = std::unexpected(NiltFigmaAuthorizedMetadataError::authorizationDenied);
    // The variable stage failing does not stop the image stage, so both marks can be checked on
    // one plan.
    f.images->answer = std::unexpected(NiltFigmaImageFetchFailure{false, NodeImportError::serviceUnavailable});
    const NodePlanResult degraded = f.fetch(link());
    ASSERT_TRUE(degraded);
    EXPECT_TRUE(degraded->items[2].hasIssue(NiltFigmaNodeMappingIssue::variableBindingPreserved));
    EXPECT_EQ(degraded->items[1].targetKind, NiltFigmaNodeTargetKind::imagePlaceholder);
    EXPECT_TRUE(degraded->items[1].hasIssue(NiltFigmaNodeMappingIssue::imageAssetUnavailable));
    EXPECT_TRUE(degraded->imageAssets.empty());

    // Without fetchers the stages are skipped and the image stays pending.
    NiltFigmaNodeContentAPIClient bare(QUrl(u"https://api.example.test"_qs), f.transport, nullptr, nullptr);
    std::optional<NodePlanResult> pending;
    // An empty task pointer is allowed and means that nobody can cancel this fetch.
    bare.fetchPlan(link(), f.token, {}, [&](NodePlanResult r) { pending = std::move(r); });
    ASSERT_TRUE(pending && *pending);
    // Pending means the image was never asked for; unavailable, as above, means it was asked for
    // and did not come.
    EXPECT_TRUE((*pending)->items[1].hasIssue(NiltFigmaNodeMappingIssue::imageAssetPending));
}

TEST(FigmaNodeContentClient, SkipsStagesWithNothingToDoAndStopsWhenCancelled)
{
    NodeContentClientFixture f;
    // A lone text node has no variable binding and no image reference, so neither fetcher may be
    // called.
    f.answer(200, R"({"name": "Kit", "nodes": {"1:2": {"document": {"id": "1:2", "name": "n", "type": "TEXT"}}}})");
    ASSERT_TRUE(f.fetch(link()));
    EXPECT_EQ(f.variables->calls, 0);
    EXPECT_EQ(f.images->calls, 0);

    auto task = std::make_shared<NiltFigmaTask>();
    task->cancel();
    const NodePlanResult early = f.fetch(link(), task);
    ASSERT_FALSE(early);
    EXPECT_TRUE(early.error().isCancellation);

    // Cancelled while the variables were under way: no plan, even though
    // the variables arrived.
    f.answer(200, frameAnswer);
    auto running = std::make_shared<NiltFigmaTask>();
    f.variables->cancelWhileFetching = running;
    // The variables arrive successfully, though empty, so the failure below can come only from the
    // cancelled task.
    f.variables->answer = NiltFigmaVariableStore{};
    const NodePlanResult late = f.fetch(link(), running);
    ASSERT_FALSE(late);
    EXPECT_TRUE(late.error().isCancellation);
    // The count is still 0 after three fetches, so the task is looked at again between the
    // variable stage and the image stage.
    EXPECT_EQ(f.images->calls, 0);
}
