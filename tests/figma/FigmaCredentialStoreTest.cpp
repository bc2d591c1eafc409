// The Figma personal access token: its validation and the keyring store
// that keeps it (over an in-memory keyring standing in for the platform's).
#include "figma/NiltFigmaCredentialStore.h"

#include <gtest/gtest.h>

#include <map>

namespace nilt {
namespace {

using Store = NiltFigmaKeychainCredentialStore;

// Items by service and account; an existing item keeps its label, as the
// platform store does. `failWith` makes every call fail with that code.
struct FakeKeyring {
    struct Item {
        QByteArray secret;
        QString label;
    };
    std::map<std::pair<QString, QString>, Item> items;
    std::optional<int> failWith;

    // The lambdas capture this, so the keyring must outlive every store made from it and must not
    // be moved meanwhile. They read items and failWith at each call, which lets a test change
    // either after its store is built.
    Store::Backend backend()
    {
        return {
            [this](const QString& s, const QString& a) -> std::expected<std::optional<QByteArray>, int> {
                if (failWith)
                    return std::unexpected(*failWith);
                const auto found = items.find({s, a});
                // A missing item is a successful read holding nullopt; only failWith produces an
                // error.
                return found == items.end() ? std::nullopt : std::optional(found->second.secret);
            },
            [this](const QString& s, const QString& a, const QByteArray& secret,
                   const QString& label) -> std::expected<void, int> {
                if (failWith)
                    return std::unexpected(*failWith);
                // try_emplace leaves an existing item untouched, label included, so the secret has
                // to be assigned separately below. With plain assignment of a whole Item, a second
                // save would replace the label as well.
                auto [it, isNew] = items.try_emplace({s, a}, Item{secret, label});
                it->second.secret = secret;
                return {};
            },
            [this](const QString& s, const QString& a) -> std::expected<void, int> {
                if (failWith)
                    return std::unexpected(*failWith);
                // Erasing a key that is not there still succeeds, which the delete on an empty
                // keyring relies on.
                items.erase({s, a});
                return {};
            },
        };
    }
    Store store(const QString& account = QString::fromLatin1(Store::defaultAccount))
    {
        return Store(QString::fromLatin1(Store::defaultService), account, backend());
    }
};

// value() throws when validation refuses the text, so pass only well-formed tokens here.
NiltFigmaPersonalAccessToken token(const char* text)
{
    return NiltFigmaPersonalAccessToken::validating(QString::fromLatin1(text)).value();
}

TEST(FigmaCredentialStore, SavesReadsAndDeletesOneLabelledItem)
{
    FakeKeyring keyring;
    Store store = keyring.store();
    EXPECT_EQ(store.readToken().value(), std::nullopt);
    EXPECT_TRUE(store.deleteToken());

    ASSERT_TRUE(store.saveToken(token("figd_first")));
    // Looks the item up by its literal service and account: if the store's defaults change, at()
    // throws and the test fails.
    const auto& item = keyring.items.at({"trelm.nilt.figma", "personal-access-token"});
    EXPECT_EQ(item.secret, "figd_first");
    EXPECT_EQ(item.label, "Nilt Figma Personal Access Token");
    ASSERT_TRUE(store.saveToken(token("figd_second")));
    EXPECT_EQ(store.readToken()->value().rawValue(), "figd_second");

    // Another account is another item.
    Store other = keyring.store("other");
    EXPECT_EQ(other.readToken().value(), std::nullopt);

    ASSERT_TRUE(store.deleteToken());
    EXPECT_TRUE(keyring.items.empty());
}

TEST(FigmaCredentialStore, StoredValuesThatAreNoTokenAndKeyringFailuresAreErrors)
{
    FakeKeyring keyring;
    Store store = keyring.store();
    // Writes straight into the keyring, past saveToken and its validation, to plant bytes that the
    // store then has to judge on reading.
    const auto put = [&](QByteArray bytes) {
        keyring.items[{"trelm.nilt.figma", "personal-access-token"}] = {bytes, {}};
    };
    put(" figd_trimmed\n");
    EXPECT_EQ(store.readToken()->value().rawValue(), "figd_trimmed");
    // Space is trimmed at the ends only; inside the token it makes the stored value an invalid
    // credential.
    put("figd with space");
    EXPECT_EQ(store.readToken().error(),
              NiltFigmaCredentialStoreError(NiltFigmaAuthorizedMetadataError::invalidCredential));
    // The bytes FF and FE never occur in UTF-8, so this is reported as a system error with code 0
    // and not as an invalid credential. The underscore ends the hex escape, which would otherwise
    // swallow a following letter b.
    put(QByteArray("figd_\xff\xfe_bytes"));
    EXPECT_EQ(store.readToken().error(), NiltFigmaCredentialStoreError(NiltFigmaCredentialStoreSystemError{0}));

    keyring.failWith = 7;
    const NiltFigmaCredentialStoreError failure = NiltFigmaCredentialStoreSystemError{7};
    EXPECT_EQ(store.readToken().error(), failure);
    EXPECT_EQ(store.saveToken(token("figd_new_one")).error(), failure);
    EXPECT_EQ(store.deleteToken().error(), failure);
    keyring.failWith.reset();
    // The undecodable item is still there after the refused reads and after the failed save and
    // delete.
    EXPECT_EQ(keyring.items.size(), 1u); // nothing repaired or removed
}

} // namespace
} // namespace nilt
