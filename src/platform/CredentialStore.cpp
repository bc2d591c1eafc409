/*
 * Keeps passwords in the desktop keyring through libsecret, addressed by a service and an account.
 * Reading, saving and deleting share one path: `attributes` checks the names and builds the query,
 * `findItems` turns it into a list of items, and the caller then acts on that list. Failures
 * travel back as the error side of `std::expected`, at the first step that fails. No password or
 * item is cached between calls, and the libsecret calls are synchronous, so the calling thread
 * waits while the keyring prompts.
 */
#include "platform/CredentialStore.h"

#include <QStringDecoder>

#include <memory>

// GLib's D-Bus headers use "signals" as a field name, which Qt defines away.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

namespace nilt::CredentialStore {
namespace {

const SecretSchema& schema()
{
    // Static, so the pointer handed to libsecret stays good after the call. The entry with a null
    // name ends the attribute list. With SECRET_SCHEMA_NONE the schema name takes part in
    // matching, so changing it would hide items already stored.
    static const SecretSchema genericPassword = {
        "trelm.nilt.GenericPassword",
        SECRET_SCHEMA_NONE,
        {
            {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
    };
    return genericPassword;
}

struct HashTableUnref {
    void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};
struct SecretValueUnref {
    void operator()(SecretValue* value) const { secret_value_unref(value); }
};
// Frees the list nodes and drops the reference held on each item. An empty GList is a null
// pointer, for which unique_ptr doesn't run this.
struct ItemListFree {
    void operator()(GList* items) const { g_list_free_full(items, g_object_unref); }
};

// The out-parameter of a GLib call, freed on every path.
class ErrorSlot {
public:
    // GLib wants the slot null on entry, so each call takes a fresh ErrorSlot, even inside loops.
    GError** out() { return &error_; }
    ~ErrorSlot()
    {
        if (error_)
            g_error_free(error_);
    }
    GError* get() const { return error_; }

private:
    GError* error_ = nullptr;
};

QString itemName(const QString& service, const QString& account)
{
    // Both values go into one `arg` call: chained calls would substitute again inside a service
    // name that itself contains "%2".
    return QStringLiteral("%1 (%2)").arg(service, account);
}

// Only the GLib message goes into the description: the secret is never
// formatted into anything.
CredentialStoreError failure(const char* what, const QString& service, const QString& account, const GError* error)
{
    // Code 0 marks a failure that has no GError behind it.
    return {error ? int(error->code) : 0,
            QStringLiteral("%1 %2: %3")
                .arg(QLatin1StringView(what), itemName(service, account),
                     error ? QString::fromUtf8(error->message) : QStringLiteral("unknown error"))};
}

struct Attributes {
    QByteArray service;
    QByteArray account;
    std::unique_ptr<GHashTable, HashTableUnref> table;
};

// A NUL would cut the C string short and address another item.
std::expected<Attributes, CredentialStoreError> attributes(const QString& service, const QString& account)
{
    if (service.contains(QChar(0)) || account.contains(QChar(0)))
        return std::unexpected(
            CredentialStoreError{0, QStringLiteral("Refused a service or account with a NUL character: %1")
                                        .arg(itemName(service, account).replace(QChar(0), QStringLiteral("\\0")))});
    // Named members keep the UTF-8 bytes alive while `constData()` pointers into them are passed
    // on below.
    Attributes result{service.toUtf8(), account.toUtf8(), nullptr};
    result.table.reset(secret_attributes_build(&schema(), "service", result.service.constData(), "account",
                                               result.account.constData(), nullptr));
    return result;
}

bool isUtf8(const QByteArray& bytes)
{
    // Stateless makes input that stops in the middle of a character an error, instead of a
    // remainder kept for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder(bytes); // decoding is what sets hasError()
    return !decoder.hasError();
}

using ItemList = std::unique_ptr<GList, ItemListFree>;

// Every item of service and account in any collection, with the keyring
// asked to unlock the locked ones (it may prompt the user). Items that stay
// locked are still listed: a locked item is not a missing one.
std::expected<ItemList, CredentialStoreError> findItems(const Attributes& query, bool loadSecrets,
                                                        const QString& service, const QString& account)
{
    // Without SECRET_SEARCH_ALL just the first match would come back, and saving or deleting would
    // miss duplicates.
    int flags = SECRET_SEARCH_ALL | SECRET_SEARCH_UNLOCK;
    if (loadSecrets)
        flags |= SECRET_SEARCH_LOAD_SECRETS;
    ErrorSlot error;
    ItemList items(secret_service_search_sync(nullptr, &schema(), query.table.get(), SecretSearchFlags(flags), nullptr,
                                              error.out()));
    // A null list also means that nothing matched, so the error slot alone tells a failed search
    // from an empty one.
    if (error.get())
        return std::unexpected(failure("Cannot look up the password of", service, account, error.get()));
    return items;
}

CredentialStoreError lockedFailure(const char* what, const QString& service, const QString& account)
{
    return {0, QStringLiteral("%1 %2: the keyring is locked").arg(QLatin1StringView(what), itemName(service, account))};
}

} // namespace

std::expected<std::optional<QByteArray>, CredentialStoreError> readPassword(const QString& service,
                                                                            const QString& account)
{
    const auto query = attributes(service, account);
    if (!query)
        return std::unexpected(query.error());
    const auto items = findItems(*query, true, service, account);
    if (!items)
        return std::unexpected(items.error());
    // No item at all is a success holding an empty optional, which callers can tell from a locked
    // keyring.
    if (!*items)
        return std::optional<QByteArray>();
    // The first unlocked item decides the result: with a locked item ahead of an unlocked one, the
    // second's secret is returned. The error after the loop is reached when all are locked.
    for (GList* it = items->get(); it; it = it->next) {
        SecretItem* item = SECRET_ITEM(it->data);
        if (secret_item_get_locked(item))
            continue;
        const std::unique_ptr<SecretValue, SecretValueUnref> value(secret_item_get_secret(item));
        if (!value)
            return std::unexpected(
                CredentialStoreError{0, QStringLiteral("Cannot read the password of %1: the keyring returned no secret")
                                            .arg(itemName(service, account))});
        gsize length = 0;
        const gchar* bytes = secret_value_get(value.get(), &length);
        // Copied by length before `value` releases the buffer, so a secret with NUL bytes comes
        // back whole.
        return std::optional(QByteArray(bytes, qsizetype(length)));
    }
    return std::unexpected(lockedFailure("Cannot read the password of", service, account));
}

std::expected<void, CredentialStoreError> savePassword(const QString& service, const QString& account,
                                                       const QByteArray& secret, const QString& label)
{
    const auto query = attributes(service, account);
    if (!query)
        return std::unexpected(query.error());
    const std::unique_ptr<SecretValue, SecretValueUnref> value(secret_value_new(
        secret.constData(), secret.size(), isUtf8(secret) ? "text/plain" : "application/octet-stream"));

    // Replace the secret of existing items in place, so their labels stay.
    const auto items = findItems(*query, false, service, account);
    if (!items)
        return std::unexpected(items.error());
    // Every match gets the new secret, so a later read gives the same answer whichever item it
    // meets. A failure ends the loop at once: if the second of three fails, the first already
    // holds the new secret.
    for (GList* it = items->get(); it; it = it->next) {
        ErrorSlot error;
        if (!secret_item_set_secret_sync(SECRET_ITEM(it->data), value.get(), nullptr, error.out()))
            return std::unexpected(failure("Cannot replace the password of", service, account, error.get()));
    }
    // `label` counts just for a new item, made below when the search found none.
    if (*items)
        return {};

    const QByteArray itemLabel = (label.isEmpty() ? itemName(service, account) : label).toUtf8();
    ErrorSlot error;
    // Stored under the same schema and attributes that `findItems` searches with, which is how
    // later calls find it.
    if (!secret_password_storev_binary_sync(&schema(), query->table.get(), SECRET_COLLECTION_DEFAULT,
                                            itemLabel.constData(), value.get(), nullptr, error.out()))
        return std::unexpected(failure("Cannot store the password of", service, account, error.get()));
    return {};
}

std::expected<void, CredentialStoreError> deletePassword(const QString& service, const QString& account)
{
    const auto query = attributes(service, account);
    if (!query)
        return std::unexpected(query.error());
    const auto items = findItems(*query, false, service, account);
    if (!items)
        return std::unexpected(items.error());
    // With nothing found the loop doesn't run and deleting succeeds. Otherwise the first failure
    // stops it, with earlier items already gone.
    for (GList* it = items->get(); it; it = it->next) {
        ErrorSlot error;
        if (!secret_item_delete_sync(SECRET_ITEM(it->data), nullptr, error.out()))
            return std::unexpected(failure("Cannot delete the password of", service, account, error.get()));
    }
    return {};
}

} // namespace nilt::CredentialStore
