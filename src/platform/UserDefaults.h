#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

class QObject;
class QSettings;

namespace nilt {

// The user's preferences: values and JSON data under the system's own keys
// ("trelm.nilt.imageEditor.quickMask"), kept in a QSettings file.
//
// Keys are stored exactly as given: "/" and "\" (QSettings' group
// separators) are escaped, so "a/b" is one key and never a group.
// Values are read back from their text form, so a value reads the same in
// this process and in the next one: a string that reads "12" is also an
// integer, and reading a key that is missing, or whose value does not fit
// the asked type, gives none. Data (the JSON of preference records) is
// kept apart from strings and only reads back as data.
//
// Main thread only, like the editor that reads it. The file is written on a
// worker of its own, never in the caller's turn (a write syncs the file to
// the disk, tens of milliseconds on a busy one, and the first document
// opened notes itself in the recent list at once): writes go to the file in
// the order they were made, each written whole, and the last of them has
// reached the file before the defaults are destroyed or sync() returns.
class UserDefaults {
public:
    // Tests hand in a QSettings on a file of their own, so they never touch
    // the user's settings.
    explicit UserDefaults(std::unique_ptr<QSettings> settings);
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    // The user's own store: <XDG config folder>/Nilt/Nilt.conf, without the
    // organisation-wide and system-wide fallbacks QSettings would also read.
    static UserDefaults& standard();

    bool contains(const QString& key) const;
    std::optional<bool> boolValue(const QString& key) const;
    std::optional<qint64> integerValue(const QString& key) const;
    std::optional<double> doubleValue(const QString& key) const;
    std::optional<QString> stringValue(const QString& key) const;
    std::optional<QByteArray> data(const QString& key) const;

    // An empty key is never stored.
    void setBool(const QString& key, bool value);
    void setInteger(const QString& key, qint64 value);
    void setDouble(const QString& key, double value);
    void setString(const QString& key, const QString& value);
    void setData(const QString& key, const QByteArray& value);
    void remove(const QString& key);

    // Writes pending changes now, once those on their way to the file have
    // reached it. False when the file could not be written.
    bool sync();
    QString fileName() const;

private:
    void setValue(const QString& key, const QVariant& value);
    std::optional<QVariant> value(const QString& key) const;
    void saveLater();

    struct Saving;
    std::unique_ptr<QSettings> settings_;
    // Keeps QSettings from writing its file from this thread's event loop.
    std::unique_ptr<QObject> ownSyncRefusal_;
    std::shared_ptr<Saving> saving_;
};

} // namespace nilt
