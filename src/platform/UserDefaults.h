#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <map>
#include <memory>
#include <optional>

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
// Main thread only, like the editor that reads it. The values are read
// from memory, and the file is written on a thread of its own: QSettings
// locks, writes and flushes its file to disk as it syncs, which on a busy
// disk took the window's thread away for 100 ms and more after a change
// (the recent documents noted as a file opens).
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

    // Waits until the changes made so far are in the file (they are written
    // soon after each change, and on destruction, anyway). False when the
    // file could not be written.
    bool sync();
    QString fileName() const;

private:
    class Writer;

    void setValue(const QString& key, const QVariant& value);
    std::optional<QVariant> value(const QString& key) const;

    // What QSettings holds, by its own keys: read from the file as the
    // store opens, and changed here as the writer is told.
    std::map<QString, QVariant> values_;
    QString fileName_;
    std::unique_ptr<Writer> writer_;
};

} // namespace nilt
