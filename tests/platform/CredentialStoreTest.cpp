#include "platform/CredentialStore.h"

#include <QDir>
#include <QLockFile>
#include <QUuid>
#include <gtest/gtest.h>

#pragma push_macro("signals")
#undef signals
// For secret_service_encode_dbus_secret, used only to drive the test keyring.
#define SECRET_API_SUBJECT_TO_CHANGE
#include <libsecret/secret.h>
#pragma pop_macro("signals")

namespace nilt {
namespace {

using namespace Qt::StringLiterals;

// These tests write to a real Secret Service. scripts/test starts a private
// session bus with a throwaway keyring and says so in NILT_TEST_SECRET_SERVICE;
// anywhere else they skip, so the user's own keyring is never written to.
//
// They take turns (ctest runs each test as a process of its own, in
// parallel): gnome-keyring loses track of a locked item when it fails to
// show an unlock prompt while other clients are busy.
class CredentialStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("NILT_TEST_SECRET_SERVICE"))
            GTEST_SKIP() << "no throwaway keyring: run through scripts/test";
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            GTEST_SKIP() << "no D-Bus session bus (DBUS_SESSION_BUS_ADDRESS is not set)";
        ASSERT_TRUE(turn_.tryLock(60'000)) << "waited a minute for " << turn_.fileName().toStdString();
        if (const auto probe = CredentialStore::readPassword(service_, u"probe"_s); !probe)
            GTEST_SKIP() << "the Secret Service does not answer: " << probe.error().description.toStdString();
        inKeyring_ = true;
    }
    void TearDown() override
    {
        if (!inKeyring_)
            return;
        for (const QString& account : {u"alice"_s, u"bob"_s})
            (void)CredentialStore::deletePassword(service_, account);
    }

    QLockFile turn_{qEnvironmentVariable("XDG_RUNTIME_DIR", QDir::tempPath()) + u"/nilt-keyring-tests.lock"_s};
    // A service of its own per run, so runs never see each other's items.
    const QString service_ = u"trelm.nilt.test."_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool inKeyring_ = false;
};

// What reading finds; a failure reads as "<error: …>" so it shows in the
// comparison that meets it.
std::optional<QByteArray> stored(const QString& service, const QString& account)
{
    const auto read = CredentialStore::readPassword(service, account);
    if (!read)
        return "<error: " + read.error().description.toUtf8() + ">";
    return *read;
}

// The label the keyring shows for the one item of service and account.
QString labelOf(const QString& service, const QString& account)
{
    const QByteArray s = service.toUtf8();
    const QByteArray a = account.toUtf8();
    GHashTable* attributes = g_hash_table_new(g_str_hash, g_str_equal);
    g_hash_table_insert(attributes, const_cast<char*>("service"), const_cast<char*>(s.constData()));
    g_hash_table_insert(attributes, const_cast<char*>("account"), const_cast<char*>(a.constData()));
    GList* items = secret_service_search_sync(nullptr, nullptr, attributes, SECRET_SEARCH_ALL, nullptr, nullptr);
    g_hash_table_unref(attributes);
    QString label;
    if (items && !items->next) {
        gchar* text = secret_item_get_label(SECRET_ITEM(items->data));
        label = QString::fromUtf8(text);
        g_free(text);
    }
    g_list_free_full(items, g_object_unref);
    return label;
}

// A collection of its own, made with a known password through
// gnome-keyring's interface for that, so that it can be locked and unlocked
// again without a prompt. Holds one item of the store's schema.
class LockedCollection {
public:
    LockedCollection(const QString& service, const QString& account, const char* secret)
    {
        service_ = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, nullptr);
        if (!service_)
            return;
        GVariantBuilder properties;
        g_variant_builder_init(&properties, G_VARIANT_TYPE("a{sv}"));
        g_variant_builder_add(&properties, "{sv}", "org.freedesktop.Secret.Collection.Label",
                              g_variant_new_string("Nilt locked test"));
        GVariant* reply =
            keyringCall("CreateWithMasterPassword",
                        g_variant_new("(@a{sv}@(oayays))", g_variant_builder_end(&properties), password()));
        if (!reply)
            return;
        const gchar* path = nullptr;
        g_variant_get(reply, "(&o)", &path);
        path_ = path;
        g_variant_unref(reply);
        collection_ = secret_collection_new_for_dbus_path_sync(service_, path_.constData(), SECRET_COLLECTION_NONE,
                                                               nullptr, nullptr);
        static const SecretSchema schema = {"trelm.nilt.GenericPassword",
                                            SECRET_SCHEMA_NONE,
                                            {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                             {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                             {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                            0,
                                            nullptr,
                                            nullptr,
                                            nullptr,
                                            nullptr,
                                            nullptr,
                                            nullptr,
                                            nullptr};
        const QByteArray s = service.toUtf8();
        const QByteArray a = account.toUtf8();
        GHashTable* attributes =
            secret_attributes_build(&schema, "service", s.constData(), "account", a.constData(), nullptr);
        SecretValue* value = secret_value_new(secret, -1, "text/plain");
        SecretItem* item = collection_ ? secret_item_create_sync(collection_, &schema, attributes, "locked item", value,
                                                                 SECRET_ITEM_CREATE_NONE, nullptr, nullptr)
                                       : nullptr;
        secret_value_unref(value);
        g_hash_table_unref(attributes);
        if (item) {
            g_object_unref(item);
            ready_ = true;
        }
    }
    ~LockedCollection()
    {
        if (collection_) {
            unlock();
            secret_collection_delete_sync(collection_, nullptr, nullptr);
            g_object_unref(collection_);
        }
        if (service_)
            g_object_unref(service_);
    }
    LockedCollection(const LockedCollection&) = delete;
    LockedCollection& operator=(const LockedCollection&) = delete;

    bool isReady() const { return ready_; }
    bool lock()
    {
        GList* list = g_list_append(nullptr, collection_);
        const int locked = secret_service_lock_sync(service_, list, nullptr, nullptr, nullptr);
        g_list_free(list);
        return locked == 1;
    }
    bool unlock()
    {
        GVariant* reply =
            keyringCall("UnlockWithMasterPassword", g_variant_new("(o@(oayays))", path_.constData(), password()));
        if (reply)
            g_variant_unref(reply);
        return reply != nullptr;
    }

private:
    GVariant* password()
    {
        SecretValue* value = secret_value_new("collection-password", -1, "text/plain");
        GVariant* encoded = secret_service_encode_dbus_secret(service_, value);
        secret_value_unref(value);
        return encoded;
    }
    GVariant* keyringCall(const char* method, GVariant* arguments)
    {
        return g_dbus_connection_call_sync(g_dbus_proxy_get_connection(G_DBUS_PROXY(service_)),
                                           "org.freedesktop.secrets", "/org/freedesktop/secrets",
                                           "org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface", method,
                                           arguments, nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    }

    SecretService* service_ = nullptr;
    SecretCollection* collection_ = nullptr;
    QByteArray path_;
    bool ready_ = false;
};

TEST_F(CredentialStoreTest, ALockedItemIsAnErrorNeverMissingAndErrorsNeverShowTheSecret)
{
    const char* kept = "kept-secret-4f1c";
    LockedCollection collection(service_, u"alice"_s, kept);
    if (!collection.isReady())
        GTEST_SKIP() << "the keyring cannot make a collection without a prompt (not gnome-keyring?)";
    ASSERT_TRUE(collection.lock());

    // Reading a locked item must not say "no token": the caller would ask
    // for a new one and overwrite it.
    const auto read = CredentialStore::readPassword(service_, u"alice"_s);
    ASSERT_FALSE(read);
    const QByteArray replacement = "replacement-secret-9d2e";
    const auto saved = CredentialStore::savePassword(service_, u"alice"_s, replacement);
    ASSERT_FALSE(saved);
    const auto deleted = CredentialStore::deletePassword(service_, u"alice"_s);
    ASSERT_FALSE(deleted);
    for (const CredentialStoreError& error : {read.error(), saved.error(), deleted.error()}) {
        EXPECT_FALSE(error.description.isEmpty());
        EXPECT_FALSE(error.description.contains(QLatin1StringView(kept))) << error.description.toStdString();
        EXPECT_FALSE(error.description.contains(QLatin1StringView(replacement))) << error.description.toStdString();
    }

    // Once unlocked, the item is exactly as it was before the failed calls.
    ASSERT_TRUE(collection.unlock());
    EXPECT_EQ(stored(service_, u"alice"_s), QByteArray(kept));
}

TEST_F(CredentialStoreTest, SavesReplacesReadsAndDeletesOneItemPerAccount)
{
    // Nothing stored yet: reading finds nothing and deleting succeeds.
    EXPECT_EQ(stored(service_, u"alice"_s), std::nullopt);
    EXPECT_TRUE(CredentialStore::deletePassword(service_, u"alice"_s));

    ASSERT_TRUE(CredentialStore::savePassword(service_, u"alice"_s, "first-token", u"Nilt Test Token"_s));
    ASSERT_TRUE(CredentialStore::savePassword(service_, u"bob"_s, "bob-token"));
    EXPECT_EQ(stored(service_, u"alice"_s), QByteArray("first-token"));
    EXPECT_EQ(labelOf(service_, u"alice"_s), u"Nilt Test Token"_s);
    EXPECT_EQ(labelOf(service_, u"bob"_s), service_ + u" (bob)"_s);

    // Replacing changes the secret only: same one item, same label. Bytes
    // come back exactly, whether or not they are text.
    const QByteArray binary("\0\xff\xfe token\n", 11);
    ASSERT_TRUE(CredentialStore::savePassword(service_, u"alice"_s, binary, u"Another Label"_s));
    EXPECT_EQ(stored(service_, u"alice"_s), binary);
    EXPECT_EQ(labelOf(service_, u"alice"_s), u"Nilt Test Token"_s);
    EXPECT_EQ(stored(service_, u"bob"_s), QByteArray("bob-token"));

    ASSERT_TRUE(CredentialStore::deletePassword(service_, u"alice"_s));
    EXPECT_EQ(stored(service_, u"alice"_s), std::nullopt);
    EXPECT_EQ(stored(service_, u"bob"_s), QByteArray("bob-token"));
}

TEST_F(CredentialStoreTest, ANameWithANulCharacterIsRefusedWithoutTheSecret)
{
    // "alice\0x" must not fall back to the item of "alice".
    ASSERT_TRUE(CredentialStore::savePassword(service_, u"alice"_s, "kept"));
    const QString cut = u"alice"_s + QChar(0) + u"x"_s;
    const QByteArray secret = "s3cret-value-never-shown";
    const auto saved = CredentialStore::savePassword(service_, cut, secret);
    ASSERT_FALSE(saved);
    EXPECT_FALSE(saved.error().description.contains(QString::fromLatin1(secret)));
    EXPECT_FALSE(CredentialStore::readPassword(service_, cut));
    EXPECT_FALSE(CredentialStore::deletePassword(cut, u"alice"_s));
    EXPECT_EQ(stored(service_, u"alice"_s), QByteArray("kept"));
}

} // namespace
} // namespace nilt
