/*
 * Fetches one node of a file and turns it into an import plan through a chain of up to three
 * asynchronous requests: the node tree, then variables, then images. fetchPlan sends the first and
 * its answer handler checks, decodes and maps the tree; PlanStages carries the plan through the
 * other two. Each handler holds a shared pointer to the same PlanStages, which keeps the plan,
 * token and completion alive between answers. Every path hands its result to the one completion
 * and then returns. Cancellation is tested again whenever an answer arrives, and refused memory
 * becomes an outOfMemory failure.
 */
#include "figma/NiltFigmaNodeContentClient.h"

#include "figma/NiltFigmaNodeIdentityValidation.h"
#include "figma/NiltFigmaNodeImportMapper.h"

#include <QUrlQuery>

#include <new>

namespace nilt {

namespace {

using Error = NiltFigmaNodeImportError;

// A null task counts as one that is never cancelled, so callers may pass none.
bool nodeTaskCancelled(const std::shared_ptr<const NiltFigmaTask>& task) { return task && task->isCancelled(); }

std::unexpected<NiltFigmaNodePlanFailure> failure(Error error)
{
    return std::unexpected(NiltFigmaNodePlanFailure{false, error});
}

// The flag is what tells callers this is a cancellation; the transportFailed beside it only fills
// the field.
std::unexpected<NiltFigmaNodePlanFailure> cancellation()
{
    return std::unexpected(NiltFigmaNodePlanFailure{true, Error::transportFailed});
}

// The two completing stages, variables before images. Each one is skipped
// when it has nothing to do or no fetcher; neither fails the plan.
struct PlanStages {
    // Empty until the node answer has been mapped; each later stage replaces it with a completed
    // copy.
    NiltFigmaNodeImportPlan plan;
    QString fileKey;
    // Empty in a new object. fetchPlan fills it before sending the first request, so the stages
    // dereference it without a test.
    std::optional<NiltFigmaPersonalAccessToken> token;
    std::shared_ptr<NiltFigmaImageAssetFetching> images;
    std::shared_ptr<const NiltFigmaVariableFetching> variables;
    std::shared_ptr<const NiltFigmaTask> task;
    // Set by fetchPlan just before the first request goes out; handlers read it from here instead
    // of capturing their own copy.
    NiltFigmaNodePlanCompletion completion;

    static void resolveVariables(std::shared_ptr<PlanStages> stages)
    {
        // Memory refused at a stage fails the plan as the import's memory
        // message, wherever the stage is called from.
        NiltFigmaVariableFetching::Completion resolved;
        // Wrapping the handler in a std::function may allocate, so it is built inside the try, and
        // the request is sent after it.
        try {
            if (!stages->variables || stages->plan.variableIDs().empty()) {
                attachImages(stages);
                return;
            }
            // The captured pointer keeps the plan and the completion alive while the request is
            // under way.
            resolved = [stages](auto result) {
                // fetchVariables is not given the task, so a cancellation during that request is
                // noticed only here, before any image is asked for.
                if (nodeTaskCancelled(stages->task)) {
                    stages->completion(cancellation());
                    return;
                }
                // A failed variables request leaves the bound colours unresolved.
                if (result) {
                    try {
                        stages->plan = stages->plan.resolvingVariableBindings(*result);
                    } catch (const std::bad_alloc&) {
                        stages->completion(failure(Error::outOfMemory));
                        return;
                    }
                }
                attachImages(stages);
            };
        } catch (const std::bad_alloc&) {
            stages->completion(failure(Error::outOfMemory));
            return;
        }
        const auto variables = stages->variables;
        variables->fetchVariables(stages->fileKey, *stages->token, std::move(resolved));
    }

    // Last stage: each path through it ends in the completion, with the plan as the variables
    // stage left it or with images attached.
    static void attachImages(std::shared_ptr<PlanStages> stages)
    {
        std::set<QString> references;
        try {
            references = stages->plan.imageReferences();
        } catch (const std::bad_alloc&) {
            stages->completion(failure(Error::outOfMemory));
            return;
        }
        // With no fetcher or no references there is nothing to wait for, so the plan is finished
        // here, within the caller's own call.
        if (!stages->images || references.empty()) {
            stages->completion(std::move(stages->plan));
            return;
        }
        NiltFigmaImageAssetCompletion attached;
        try {
            attached = [stages](auto result) {
                // Cancellation may show on the task or in the fetcher's error, and either stops
                // the plan. Other image failures go on with an empty set of assets.
                if (nodeTaskCancelled(stages->task) || (!result && result.error().isCancellation)) {
                    stages->completion(cancellation());
                    return;
                }
                // Without their images the image items end as placeholders.
                try {
                    stages->plan = stages->plan.attachingImageAssets(result ? *result : NiltFigmaImageAssets{});
                } catch (const std::bad_alloc&) {
                    stages->completion(failure(Error::outOfMemory));
                    return;
                }
                stages->completion(std::move(stages->plan));
            };
        } catch (const std::bad_alloc&) {
            stages->completion(failure(Error::outOfMemory));
            return;
        }
        const auto images = stages->images;
        images->fetchImageAssets(stages->fileKey, references, *stages->token, stages->task, std::move(attached));
    }
};

} // namespace

NiltFigmaNodeContentAPIClient::NiltFigmaNodeContentAPIClient()
    : NiltFigmaNodeContentAPIClient(niltFigmaRestAPIBaseURL(), std::make_shared<NiltFigmaNetworkTransport>(),
                                    std::make_shared<NiltFigmaImageAssetAPIClient>(),
                                    std::make_shared<NiltFigmaVariableAPIClient>())
{}

NiltFigmaNodeContentAPIClient::NiltFigmaNodeContentAPIClient(
    QUrl baseURL, std::shared_ptr<NiltFigmaHTTPTransport> transport,
    std::shared_ptr<NiltFigmaImageAssetFetching> imageAssetFetcher,
    std::shared_ptr<const NiltFigmaVariableFetching> variableFetcher)
    : baseURL_(std::move(baseURL)),
      transport_(std::move(transport)),
      imageAssetFetcher_(std::move(imageAssetFetcher)),
      variableFetcher_(std::move(variableFetcher))
{}

std::expected<QNetworkRequest, NiltFigmaNodeImportError>
NiltFigmaNodeContentAPIClient::makeRequest(const NiltFigmaLinkPreview& link, const QString& nodeID,
                                           const NiltFigmaPersonalAccessToken& token) const
{
    // The base URL and file key are checked through the resulting URL before any query is added;
    // an invalid one is reported without a request being sent.
    QNetworkRequest request =
        makeNiltFigmaFileRequest(baseURL_, link.fileKey, {QStringLiteral("nodes")}, token, timeoutMs);
    QUrl url = request.url();
    if (!url.isValid())
        return std::unexpected(Error::invalidRequest);
    // Node 1:2 without a version gives ids=1:2&depth=6&geometry=paths. The version is added only
    // when the link has one, so that the tree is read from that version.
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("ids"), nodeID);
    query.addQueryItem(QStringLiteral("depth"), QString::number(requestDepth));
    query.addQueryItem(QStringLiteral("geometry"), QStringLiteral("paths"));
    if (link.versionID)
        query.addQueryItem(QStringLiteral("version"), *link.versionID);
    url.setQuery(query);
    if (!url.isValid())
        return std::unexpected(Error::invalidRequest);
    request.setUrl(url);
    return request;
}

// Success is 200 alone. A 400 is told apart as invalidRequest, while statuses without a case, such
// as 204 or 302, end as invalidResponse.
std::expected<void, NiltFigmaNodeImportError> NiltFigmaNodeContentAPIClient::checkStatus(int status)
{
    if (status == 200)
        return {};
    if (status == 400)
        return std::unexpected(Error::invalidRequest);
    if (status == 401 || status == 403)
        return std::unexpected(Error::authorizationDenied);
    if (status == 404)
        return std::unexpected(Error::fileNotFound);
    if (status == 429)
        return std::unexpected(Error::rateLimited);
    if (status >= 500 && status <= 599)
        return std::unexpected(Error::serviceUnavailable);
    return std::unexpected(Error::invalidResponse);
}

std::expected<NiltFigmaNodeImportPlan, NiltFigmaNodeImportError>
NiltFigmaNodeContentAPIClient::makeBasePlan(const NiltFigmaNodeResponse& response, const QString& nodeID)
{
    const auto entry = response.nodes.find(nodeID);
    // The id may be missing from the map or present without a value; both mean the node was not
    // found.
    if (entry == response.nodes.end() || !entry->second)
        return std::unexpected(Error::nodeNotFound);
    const NiltFigmaNode& root = entry->second->document;
    // Runs before mapping, so the mapper sees only trees within the node limit whose ids are
    // non-blank and unique.
    if (auto valid = NiltFigmaNodeIdentityValidation::validateTree(root); !valid)
        return std::unexpected(valid.error());
    auto items = NiltFigmaNodeImportMapper::mapTree(root);
    if (!items)
        return std::unexpected(items.error());
    NiltFigmaNodeImportPlan plan;
    plan.fileName = response.name;
    plan.version = response.version;
    // Taken from the returned node itself; the requested id serves only for the lookup. The source
    // URL is not known here and is added by fetchPlan.
    plan.rootSourceID = root.id;
    plan.rootName = root.name;
    plan.items = std::move(*items);
    return plan;
}

void NiltFigmaNodeContentAPIClient::fetchPlan(const NiltFigmaLinkPreview& link,
                                              const NiltFigmaPersonalAccessToken& token,
                                              std::shared_ptr<const NiltFigmaTask> task,
                                              NiltFigmaNodePlanCompletion completion)
{
    // This and the other early failures call the completion before fetchPlan returns, so callers
    // must be ready for an answer during the call.
    if (nodeTaskCancelled(task)) {
        completion(cancellation());
        return;
    }
    if (!link.nodeID) {
        completion(failure(Error::nodeSelectionRequired));
        return;
    }
    // Asked from the window's thread: memory refused before the request
    // goes fails the plan there rather than the program.
    std::optional<QNetworkRequest> request;
    std::shared_ptr<PlanStages> stages;
    NiltFigmaHTTPTransport::Completion answered;
    try {
        auto made = makeRequest(link, *link.nodeID, token);
        if (!made) {
            completion(failure(made.error()));
            return;
        }
        request = std::move(*made);
        stages = std::make_shared<PlanStages>();
        stages->fileKey = link.fileKey;
        stages->token = token;
        stages->images = imageAssetFetcher_;
        stages->variables = variableFetcher_;
        stages->task = task;
        // The node id and canonical URL are copied because the link is a reference that need not
        // outlive this call, while the answer may come later.
        answered = [stages, nodeID = *link.nodeID, canonicalURL = link.canonicalURL](auto result) {
            if (!result) {
                if (result.error().isCancellation || nodeTaskCancelled(stages->task))
                    stages->completion(cancellation());
                else
                    stages->completion(failure(Error::transportFailed));
                return;
            }
            if (nodeTaskCancelled(stages->task)) {
                stages->completion(cancellation());
                return;
            }
            if (!result->statusCode) {
                stages->completion(failure(Error::invalidResponse));
                return;
            }
            // The status is judged before the size, so an oversized 404 is still reported as
            // fileNotFound.
            if (auto status = checkStatus(*result->statusCode); !status) {
                stages->completion(failure(status.error()));
                return;
            }
            // Exactly 10,000,000 bytes are accepted. The same limit is handed to the transport;
            // this test does not rely on it being applied there.
            if (result->body.size() > maximumResponseBytes) {
                stages->completion(failure(Error::responseTooLarge));
                return;
            }
            // The answer may be up to ten megabytes of JSON, decoded into a tree
            // several times its size: memory refused there fails the plan,
            // as the import's memory message.
            std::expected<NiltFigmaNodeImportPlan, Error> plan = std::unexpected(Error::outOfMemory);
            try {
                // An empty result means the body could not be decoded and becomes invalidResponse;
                // errors from makeBasePlan keep their own reason.
                const std::optional<NiltFigmaNodeResponse> response = decodeNiltFigmaNodeResponse(result->body);
                plan = response ? makeBasePlan(*response, nodeID) : std::unexpected(Error::invalidResponse);
            } catch (const std::bad_alloc&) {
                plan = std::unexpected(Error::outOfMemory);
            }
            if (!plan) {
                stages->completion(failure(plan.error()));
                return;
            }
            plan->sourceCanonicalURL = canonicalURL;
            stages->plan = std::move(*plan);
            PlanStages::resolveVariables(stages);
        };
    } catch (const std::bad_alloc&) {
        completion(failure(Error::outOfMemory));
        return;
    }
    // Moved only after the try, because the catch above still calls it, and before perform,
    // because a transport may answer at once and the handler reads it from stages.
    stages->completion = std::move(completion);
    transport_->perform(*request, maximumResponseBytes, std::move(answered));
}

} // namespace nilt
