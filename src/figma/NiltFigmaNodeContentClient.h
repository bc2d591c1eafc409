#pragma once

#include "figma/NiltFigmaAuthorizedMetadataController.h"
#include "figma/NiltFigmaImageAssetClient.h"
#include "figma/NiltFigmaLinkPreview.h"
#include "figma/NiltFigmaNodeImportPlan.h"
#include "figma/NiltFigmaNodeModel.h"
#include "figma/NiltFigmaPersonalAccessToken.h"
#include "figma/NiltFigmaRestTransport.h"
#include "figma/NiltFigmaVariableStore.h"

#include <QNetworkRequest>
#include <QUrl>

#include <expected>
#include <functional>
#include <memory>

namespace nilt {

// Why a plan fetch stopped: cancelled, or failed for `error`.
using NiltFigmaNodePlanFailure = NiltFigmaImageFetchFailure;
using NiltFigmaNodePlanCompletion =
    std::function<void(std::expected<NiltFigmaNodeImportPlan, NiltFigmaNodePlanFailure>)>;

// Makes the import plan of the node a link selects.
class NiltFigmaNodePlanFetching {
public:
    virtual ~NiltFigmaNodePlanFetching() = default;
    virtual void fetchPlan(const NiltFigmaLinkPreview& link, const NiltFigmaPersonalAccessToken& token,
                           std::shared_ptr<const NiltFigmaTask> task, NiltFigmaNodePlanCompletion completion) = 0;
};

// Reads GET /v1/files/<key>/nodes for the link's node, checks and maps the
// tree, then resolves bound colours from the file's variables and attaches
// the images the items need. Neither of those two stages can fail the plan;
// only cancellation can. Never retries, never caches.
class NiltFigmaNodeContentAPIClient : public NiltFigmaNodePlanFetching {
public:
    static constexpr qint64 maximumResponseBytes = 10'000'000;
    static constexpr int requestDepth = 6;
    static constexpr int timeoutMs = 30'000;

    NiltFigmaNodeContentAPIClient();
    // Either fetcher may be null: its stage is then skipped.
    NiltFigmaNodeContentAPIClient(QUrl baseURL, std::shared_ptr<NiltFigmaHTTPTransport> transport,
                                  std::shared_ptr<NiltFigmaImageAssetFetching> imageAssetFetcher,
                                  std::shared_ptr<const NiltFigmaVariableFetching> variableFetcher);

    void fetchPlan(const NiltFigmaLinkPreview& link, const NiltFigmaPersonalAccessToken& token,
                   std::shared_ptr<const NiltFigmaTask> task, NiltFigmaNodePlanCompletion completion) override;

    // ids, depth and geometry, then the version when the link names one.
    [[nodiscard]] std::expected<QNetworkRequest, NiltFigmaNodeImportError>
    makeRequest(const NiltFigmaLinkPreview& link, const QString& nodeID,
                const NiltFigmaPersonalAccessToken& token) const;
    [[nodiscard]] static std::expected<void, NiltFigmaNodeImportError> checkStatus(int status);
    // The plan before variables and images.
    [[nodiscard]] static std::expected<NiltFigmaNodeImportPlan, NiltFigmaNodeImportError>
    makeBasePlan(const NiltFigmaNodeResponse& response, const QString& nodeID);

private:
    QUrl baseURL_;
    std::shared_ptr<NiltFigmaHTTPTransport> transport_;
    std::shared_ptr<NiltFigmaImageAssetFetching> imageAssetFetcher_;
    std::shared_ptr<const NiltFigmaVariableFetching> variableFetcher_;
};

} // namespace nilt
