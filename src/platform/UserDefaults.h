#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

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
// Main thread only, like the editor that reads it: QSettings writes its
// file from the event loop of the thread it was made on.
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

    // Writes pending changes now (they are written on destruction and from
    // the event loop anyway). False when the file could not be written.
    bool sync();
    QString fileName() const;

private:
    void setValue(const QString& key, const QVariant& value);
    std::optional<QVariant> value(const QString& key) const;

    std::unique_ptr<QSettings> settings_;
};

} // namespace nilt
