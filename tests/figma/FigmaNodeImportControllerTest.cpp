/*
 * Checks the import controller's state as loads, replies, resets and cancellations arrive in
 * different orders. The credential store is read on load, and the fetcher keeps the completions so
 * that the test decides when and in which order requests are answered. Only the reply to the
 * newest request still wanted may change the state.
 */
#include "figma/NiltFigmaNodeImportController.h"

#include <gtest/gtest.h>

using namespace nilt;
using State = NiltFigmaNodeImportState;

namespace {

class MemoryStore : public NiltFigmaCredentialStoring {
public:
    // Three situations fit in here: a token, nullopt for none saved, and an error for a store that
    // could not be read.
    std::expected<std::optional<NiltFigmaPersonalAccessToken>, NiltFigmaCredentialStoreError> token = std::nullopt;
    std::expected<std::optional<NiltFigmaPersonalAccessToken>, NiltFigmaCredentialStoreError> readToken() override
    {
        return token;
    }
    // Saving and deleting report success without touching the token; the test sets that field
    // directly.
    std::expected<void, NiltFigmaCredentialStoreError> saveToken(const NiltFigmaPersonalAccessToken&) override
    {
        return {};
    }
    std::expected<void, NiltFigmaCredentialStoreError> deleteToken() override { return {}; }
};

// Keeps each completion until the test answers it.
class HeldFetcher : public NiltFigmaNodePlanFetching {
public:
    // Completions stay in request order and are not removed once answered, so back() is always the
    // newest request.
    std::vector<NiltFigmaNodePlanCompletion> pending;
    void fetchPlan(const NiltFigmaLinkPreview&, const NiltFigmaPersonalAccessToken&,
                   std::shared_ptr<const NiltFigmaTask>, NiltFigmaNodePlanCompletion completion) override
    {
        pending.push_back(std::move(completion));
    }
};

NiltFigmaNodeImportPlan planNamed(const QString& name)
{
    NiltFigmaNodeImportPlan plan;
    plan.rootName = name;
    return plan;
}

} // namespace

TEST(FigmaNodeImportController, ShowsOnlyTheLatestRequestsReply)
{
    auto store = std::make_shared<MemoryStore>();
    auto fetcher = std::make_shared<HeldFetcher>();
    NiltFigmaNodeImportController controller(store, fetcher);
    NiltFigmaLinkPreview preview;
    preview.fileKey = u"abc"_qs;
    preview.nodeID = u"1:2"_qs;

    controller.load(preview);
    ASSERT_TRUE(std::holds_alternative<State::Failed>(controller.state().value));
    EXPECT_EQ(std::get<State::Failed>(controller.state().value).error, NiltFigmaNodeImportError::credentialMissing);
    store->token = std::unexpected(NiltFigmaCredentialStoreError{});
    controller.load(preview);
    EXPECT_EQ(std::get<State::Failed>(controller.state().value).error,
              NiltFigmaNodeImportError::secureStorageUnavailable);
    NiltFigmaLinkPreview unselected = preview;
    unselected.nodeID.reset();
    // The store is still failing at this point, so getting nodeSelectionRequired shows that the
    // node is checked before the token is read.
    controller.load(unselected);
    EXPECT_EQ(std::get<State::Failed>(controller.state().value).error, NiltFigmaNodeImportError::nodeSelectionRequired);

    store->token = *NiltFigmaPersonalAccessToken::validating(u"figd_secret-123"_qs);
    controller.load(preview);
    controller.load(preview);
    EXPECT_TRUE(controller.isLoading());
    // Two entries, though load ran five times: the three refused loads never reached the fetcher.
    ASSERT_EQ(fetcher->pending.size(), 2u);
    // The older request is answered first and with a valid plan, yet the controller must go on
    // waiting for the second.
    fetcher->pending[0](planNamed(u"stale"_qs));
    EXPECT_TRUE(controller.isLoading());
    fetcher->pending[1](planNamed(u"current"_qs));
    ASSERT_TRUE(controller.plan());
    EXPECT_EQ(controller.plan()->rootName, u"current"_qs);

    // A reset drops the reply of a request still under way.
    controller.load(preview);
    controller.reset();
    fetcher->pending.back()(planNamed(u"late"_qs));
    EXPECT_TRUE(std::holds_alternative<State::Idle>(controller.state().value));

    // A cancelled task ends idle, a failure shows its error.
    auto task = std::make_shared<NiltFigmaTask>();
    controller.load(preview, task);
    task->cancel();
    // The request succeeds after its task was cancelled; its plan must be dropped and no error
    // shown.
    fetcher->pending.back()(planNamed(u"cancelled"_qs));
    EXPECT_TRUE(std::holds_alternative<State::Idle>(controller.state().value));
    controller.load(preview);
    fetcher->pending.back()(std::unexpected(NiltFigmaNodePlanFailure{false, NiltFigmaNodeImportError::rateLimited}));
    EXPECT_EQ(std::get<State::Failed>(controller.state().value).error, NiltFigmaNodeImportError::rateLimited);
}
