// The controller behind the Figma link sheet's connection panel: the token
// draft, the stored token and the request generations.
#include "figma/NiltFigmaAuthorizedMetadataController.h"

#include <gtest/gtest.h>

#include <deque>

namespace nilt {
namespace {

using State = NiltFigmaAuthorizedMetadataState;
using MetadataError = NiltFigmaAuthorizedMetadataError;

// Keeps the token in memory. Tests set the token directly to begin with a stored credential, or
// set fails to make each operation return an error.
struct MemoryStore : NiltFigmaCredentialStoring {
    std::optional<NiltFigmaPersonalAccessToken> token;
    bool fails = false;
    // Counts attempts, failed ones included.
    int saves = 0;
    // An empty optional is a success with nothing stored, and is distinct from the error.
    std::expected<std::optional<NiltFigmaPersonalAccessToken>, NiltFigmaCredentialStoreError> readToken() override
    {
        if (fails)
            return std::unexpected(NiltFigmaCredentialStoreError(NiltFigmaCredentialStoreSystemError{1}));
        return token;
    }
    std::expected<void, NiltFigmaCredentialStoreError> saveToken(const NiltFigmaPersonalAccessToken& t) override
    {
        // Comes before the failure check, so a refused save is counted as well.
        ++saves;
        if (fails)
            return std::unexpected(NiltFigmaCredentialStoreError(NiltFigmaCredentialStoreSystemError{1}));
        token = t;
        return {};
    }
    // Succeeds with an empty store too.
    std::expected<void, NiltFigmaCredentialStoreError> deleteToken() override
    {
        if (fails)
            return std::unexpected(NiltFigmaCredentialStoreError(NiltFigmaCredentialStoreSystemError{1}));
        token.reset();
        return {};
    }
};

// Holds each request until the test answers it.
struct PendingFetcher : NiltFigmaMetadataFetching {
    struct Request {
        QString fileKey;
        // Raw text of the token the controller passed.
        QString token;
        NiltFigmaMetadataCompletion completion;
    };
    // Answered requests are not removed, so an index stays valid and the size is the number of
    // requests started so far.
    std::deque<Request> requests;
    void fetchMetadata(const NiltFigmaLinkPreview& link, const NiltFigmaPersonalAccessToken& token,
                       NiltFigmaMetadataCompletion completion) override
    {
        // Only stores the completion; until a test calls it, the controller goes on loading.
        requests.push_back({link.fileKey, token.rawValue(), std::move(completion)});
    }
    // Requests can be answered in any order, which is how a test makes an older one finish last.
    // An index out of range throws.
    void answer(std::size_t i, std::expected<NiltFigmaOfficialFileMetadata, NiltFigmaFetchFailure> result)
    {
        requests.at(i).completion(std::move(result));
    }
};

// Members are initialised in the order written, and the controller is built from store and
// fetcher, so it must come after them.
struct Fixture {
    std::shared_ptr<MemoryStore> store = std::make_shared<MemoryStore>();
    std::shared_ptr<PendingFetcher> fetcher = std::make_shared<PendingFetcher>();
    NiltFigmaAuthorizedMetadataController controller{store, fetcher};
    NiltFigmaLinkPreview link{.fileKey = QStringLiteral("AbC123")};
};

// Fills the name, the first of seven fields, and leaves the rest empty.
NiltFigmaOfficialFileMetadata metadata(const char* name) { return {QString::fromLatin1(name), {}, {}, {}, {}, {}, {}}; }

// Follows a draft through validation, saving and loading, then repeats it with a store that
// refuses to save.
TEST(FigmaMetadataController, ConnectValidatesStoresAndLoads)
{
    Fixture f;
    // Empty, only whitespace, and seven characters, one fewer than a token needs.
    for (const char* draft : {"", " \n \n", "figd_ab"}) {
        f.controller.setTokenDraft(QString::fromLatin1(draft));
        f.controller.connect(f.link);
        EXPECT_EQ(f.controller.state(), State::failed(MetadataError::invalidCredential)) << draft;
    }
    // Validation comes before the store, so a bad draft never reaches it.
    EXPECT_EQ(f.store->saves, 0);

    f.controller.setTokenDraft(QStringLiteral("  figd_abcdef \n"));
    f.controller.connect(f.link);
    EXPECT_EQ(f.store->token->rawValue(), "figd_abcdef");
    // The draft is cleared once the token is stored.
    EXPECT_TRUE(f.controller.tokenDraft().isEmpty());
    EXPECT_TRUE(f.controller.hasStoredCredential());
    EXPECT_TRUE(f.controller.isLoading());
    // Fatal, since the next line indexes the list.
    ASSERT_EQ(f.fetcher->requests.size(), 1u);
    EXPECT_EQ(f.fetcher->requests[0].fileKey, "AbC123");
    f.fetcher->answer(0, metadata("Landing"));
    EXPECT_EQ(f.controller.state(), State::loaded(metadata("Landing")));

    // A failing save keeps the draft for the user to correct.
    f.store->fails = true;
    f.controller.setTokenDraft(QStringLiteral("figd_other_one"));
    f.controller.connect(f.link);
    EXPECT_EQ(f.controller.state(), State::failed(MetadataError::secureStorageUnavailable));
    EXPECT_EQ(f.controller.tokenDraft(), "figd_other_one");
}

TEST(FigmaMetadataController, OnlyTheNewestRequestsOutcomeIsShown)
{
    Fixture f;
    // Put straight into the store, so no connect is needed. If the text were invalid, value()
    // would throw.
    f.store->token = NiltFigmaPersonalAccessToken::validating(QStringLiteral("figd_stored")).value();
    f.controller.loadWithStoredCredential(f.link);
    f.controller.loadWithStoredCredential(f.link);
    // The newer request is answered first; the older answer that follows must not replace its
    // result.
    f.fetcher->answer(1, metadata("second"));
    f.fetcher->answer(0, metadata("first"));
    EXPECT_EQ(f.controller.state(), State::loaded(metadata("second")));

    // Reset, an invalid connect and forgetting each drop a running request.
    f.controller.loadWithStoredCredential(f.link);
    f.controller.reset();
    EXPECT_EQ(f.controller.state(), State::idle());
    // Indexes run on through the test: 0 and 1 are the pair above, 2 is the request that reset
    // dropped.
    f.fetcher->answer(2, metadata("late"));
    EXPECT_EQ(f.controller.state(), State::idle());

    f.controller.loadWithStoredCredential(f.link);
    f.controller.setTokenDraft(QStringLiteral("short"));
    // Five characters are too few, so connect fails before fetching: it adds no request, yet still
    // drops number 3.
    f.controller.connect(f.link);
    f.fetcher->answer(3, metadata("late"));
    EXPECT_EQ(f.controller.state(), State::failed(MetadataError::invalidCredential));

    f.controller.loadWithStoredCredential(f.link);
    f.controller.forgetCredential();
    f.fetcher->answer(4, metadata("late"));
    EXPECT_EQ(f.controller.state(), State::idle());
    EXPECT_FALSE(f.controller.hasStoredCredential());
    EXPECT_TRUE(f.controller.tokenDraft().isEmpty());

    // Nothing stored now: no request goes out.
    f.controller.loadWithStoredCredential(f.link);
    EXPECT_EQ(f.controller.state(), State::failed(MetadataError::credentialMissing));
    // Two, then one for each of the three drops. Neither the invalid connect nor the load without
    // a token added any.
    EXPECT_EQ(f.fetcher->requests.size(), 5u);
}

// Uses one controller throughout, so each step also shows that it recovers from the state before.
TEST(FigmaMetadataController, CancellationAndOtherErrorsEndAsTheyShould)
{
    Fixture f;
    f.store->token = NiltFigmaPersonalAccessToken::validating(QStringLiteral("figd_stored")).value();
    using Failure = NiltFigmaFetchFailure;

    auto cancelled = std::make_shared<NiltFigmaTask>();
    cancelled->cancel();
    f.controller.loadWithStoredCredential(f.link, cancelled);
    EXPECT_TRUE(f.fetcher->requests.empty()); // a cancelled caller starts nothing

    // Cancelling after the start ends in idle whatever the answer says, success or error. Without
    // it, a metadata failure shows its own reason, any other error becomes transportFailed, and a
    // cancellation error returns to idle without a message.
    const struct {
        const char* name;
        bool cancelAfter;
        std::expected<NiltFigmaOfficialFileMetadata, Failure> result;
        State expected;
    } rows[] = {
        {"success after cancel", true, metadata("x"), State::idle()},
        {"reason after cancel", true, std::unexpected(Failure{Failure::Kind::metadata, MetadataError::rateLimited}),
         State::idle()},
        {"reason", false, std::unexpected(Failure{Failure::Kind::metadata, MetadataError::fileNotFound}),
         State::failed(MetadataError::fileNotFound)},
        {"other error", false, std::unexpected(Failure{Failure::Kind::other}),
         State::failed(MetadataError::transportFailed)},
        {"cancellation error", false, std::unexpected(Failure{Failure::Kind::cancellation}), State::idle()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A new task for each row, because one that is already cancelled would keep the request
        // from starting.
        auto task = std::make_shared<NiltFigmaTask>();
        f.controller.loadWithStoredCredential(f.link, task);
        if (row.cancelAfter)
            task->cancel();
        // The last entry is the request just started, as earlier ones stay in the list.
        f.fetcher->answer(f.fetcher->requests.size() - 1, row.result);
        EXPECT_EQ(f.controller.state(), row.expected);
    }

    // A failing credential refresh drops the running request's outcome.
    f.controller.loadWithStoredCredential(f.link);
    // Set only after the load has begun, because starting it needs a readable token.
    f.store->fails = true;
    f.controller.refreshCredentialState();
    EXPECT_FALSE(f.controller.hasStoredCredential());
    f.fetcher->answer(f.fetcher->requests.size() - 1, metadata("late"));
    // The late answer would have been a success, but the store's error stays on show.
    EXPECT_EQ(f.controller.state(), State::failed(MetadataError::secureStorageUnavailable));
}

} // namespace
} // namespace nilt
