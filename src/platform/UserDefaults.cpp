#include "platform/UserDefaults.h"

#include "platform/Numeric.h"

#include <QEvent>
#include <QObject>
#include <QSettings>
#include <QThreadPool>

#include <array>
#include <atomic>
#include <charconv>
#include <cmath>

namespace nilt {
namespace {

// QSettings reads "/" and "\" as group separators and folds runs of them;
// the system's keys are flat, so both are escaped (and "%", the escape).
QString settingsKey(const QString& key)
{
    QString escaped;
    escaped.reserve(key.size());
    for (const QChar ch : key) {
        if (ch == u'%')
            escaped += u"%25";
        else if (ch == u'/')
            escaped += u"%2F";
        else if (ch == u'\\')
            escaped += u"%5C";
        else
            escaped += ch;
    }
    return escaped;
}

// The text a value has in the file. A value set in this process is still
// held typed by QSettings, while the next process reads the text back;
// going through the text makes both read alike.
std::optional<QString> textOf(const QVariant& value)
{
    if (value.typeId() == QMetaType::QByteArray)
        return std::nullopt;
    return value.toString();
}

std::optional<double> parseDouble(const QString& text)
{
    if (text == u"true")
        return 1.0;
    if (text == u"false")
        return 0.0;
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

// The shortest text that reads back as the same double, sign of zero
// included (QVariant writes -0 as "0"); every NaN is written as "nan".
QString doubleText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    std::array<char, 32> buffer;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
}

// QSettings writes its pending changes from the event loop of the thread it
// was made on, through an update request it posts itself.
class SettingsSyncRefusal final : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::UpdateRequest)
            return true;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// NOTE: QSettings objects on one file in one process share what was written
// through any of them and not yet synced, so a sync made through another
// object, on the worker, writes this one's changes. One thread: a sync never
// overtakes an earlier one, and one that starts after a write carries it.
struct UserDefaults::Saving {
    QString fileName;
    QSettings::Format format = QSettings::NativeFormat;
    std::atomic<bool> queued = false;
    QThreadPool worker;
};

UserDefaults::UserDefaults(std::unique_ptr<QSettings> settings)
    : settings_(std::move(settings)),
      ownSyncRefusal_(std::make_unique<SettingsSyncRefusal>()),
      saving_(std::make_shared<Saving>())
{
    settings_->installEventFilter(ownSyncRefusal_.get());
    saving_->fileName = settings_->fileName();
    saving_->format = settings_->format();
    saving_->worker.setMaxThreadCount(1);
}

UserDefaults::~UserDefaults()
{
    saving_->worker.waitForDone();
    // Whatever is still pending is written here, by QSettings' own
    // destructor, on this thread.
}

void UserDefaults::saveLater()
{
    if (saving_->queued.exchange(true))
        return;
    saving_->worker.start([saving = saving_] {
        // A write made from here on is carried by the next sync.
        saving->queued.store(false);
        QSettings(saving->fileName, saving->format).sync();
    });
}

UserDefaults& UserDefaults::standard()
{
    static UserDefaults defaults([] {
        auto settings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                    QStringLiteral("Nilt"), QStringLiteral("Nilt"));
        settings->setFallbacksEnabled(false);
        return settings;
    }());
    return defaults;
}

std::optional<QVariant> UserDefaults::value(const QString& key) const
{
    if (key.isEmpty())
        return std::nullopt;
    const QVariant stored = settings_->value(settingsKey(key));
    if (!stored.isValid())
        return std::nullopt;
    return stored;
}

bool UserDefaults::contains(const QString& key) const { return value(key).has_value(); }

std::optional<bool> UserDefaults::boolValue(const QString& key) const
{
    const auto stored = value(key);
    const auto text = stored ? textOf(*stored) : std::nullopt;
    if (!text)
        return std::nullopt;
    if (*text == u"true")
        return true;
    if (*text == u"false")
        return false;
    bool ok = false;
    const qint64 number = text->toLongLong(&ok);
    return ok ? std::optional(number != 0) : std::nullopt;
}

std::optional<qint64> UserDefaults::integerValue(const QString& key) const
{
    const auto stored = value(key);
    const auto text = stored ? textOf(*stored) : std::nullopt;
    if (!text)
        return std::nullopt;
    bool ok = false;
    const qint64 number = text->toLongLong(&ok);
    if (ok)
        return number;
    // A fraction reads as its whole part, as the platform's store does.
    const auto fraction = parseDouble(*text);
    return fraction ? checkedIntegral<qint64>(*fraction) : std::nullopt;
}

std::optional<double> UserDefaults::doubleValue(const QString& key) const
{
    const auto stored = value(key);
    const auto text = stored ? textOf(*stored) : std::nullopt;
    return text ? parseDouble(*text) : std::nullopt;
}

std::optional<QString> UserDefaults::stringValue(const QString& key) const
{
    const auto stored = value(key);
    return stored ? textOf(*stored) : std::nullopt;
}

std::optional<QByteArray> UserDefaults::data(const QString& key) const
{
    const auto stored = value(key);
    if (!stored || stored->typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return stored->toByteArray();
}

void UserDefaults::setValue(const QString& key, const QVariant& value)
{
    if (key.isEmpty())
        return;
    settings_->setValue(settingsKey(key), value);
    saveLater();
}

void UserDefaults::setBool(const QString& key, bool value) { setValue(key, value); }
void UserDefaults::setInteger(const QString& key, qint64 value) { setValue(key, value); }
void UserDefaults::setDouble(const QString& key, double value) { setValue(key, doubleText(value)); }
void UserDefaults::setString(const QString& key, const QString& value) { setValue(key, value); }
void UserDefaults::setData(const QString& key, const QByteArray& value) { setValue(key, value); }

void UserDefaults::remove(const QString& key)
{
    if (key.isEmpty())
        return;
    settings_->remove(settingsKey(key));
    saveLater();
}

bool UserDefaults::sync()
{
    saving_->worker.waitForDone();
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

QString UserDefaults::fileName() const { return settings_->fileName(); }

} // namespace nilt
