#include "platform/UserDefaults.h"

#include "platform/Numeric.h"
#include "platform/WorkerPriority.h"

#include <QSettings>
#include <QThread>

#include <array>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <vector>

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

} // namespace

// The thread that owns the QSettings once the store is open: every change
// is made there in order, and the file is synced after each batch of them.
// The QSettings is moved to this thread, which runs no event loop, so the
// sync QSettings asks of its own loop never comes and the window's thread
// never runs one.
class UserDefaults::Writer {
public:
    using Change = std::function<void(QSettings&)>;

    explicit Writer(std::unique_ptr<QSettings> settings)
        : settings_(std::move(settings)),
          thread_(QThread::create([this] { serve(); }))
    {
        settings_->moveToThread(thread_.get());
        thread_->start();
    }

    // The changes not yet made are made and written before the thread ends.
    ~Writer()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        thread_->wait();
    }

    void change(Change change)
    {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(change));
        }
        wake_.notify_one();
    }

    bool sync()
    {
        std::lock_guard wait(syncing_);
        std::promise<bool> written;
        std::future<bool> answer = written.get_future();
        change([&written](QSettings& settings) {
            settings.sync();
            written.set_value(settings.status() == QSettings::NoError);
        });
        return answer.get();
    }

private:
    void serve()
    {
        // Only a sync (a test's) and the store's end wait for it, and a
        // change is a few lines of a file.
        WorkerPriority::lowerThisThread();
        for (;;) {
            std::vector<Change> batch;
            bool stopping = false;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return !queue_.empty() || stopping_; });
                batch.swap(queue_);
                stopping = stopping_;
            }
            for (const Change& change : batch)
                change(*settings_);
            if (!batch.empty())
                settings_->sync();
            if (stopping && batch.empty())
                break;
        }
        // Its thread is ending; what is left to write was written above.
        settings_.reset();
    }

    std::unique_ptr<QSettings> settings_;
    std::unique_ptr<QThread> thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Change> queue_;
    bool stopping_ = false;
    std::mutex syncing_;
};

UserDefaults::UserDefaults(std::unique_ptr<QSettings> settings) : fileName_(settings->fileName())
{
    for (const QString& key : settings->allKeys())
        values_.emplace(key, settings->value(key));
    writer_ = std::make_unique<Writer>(std::move(settings));
}

UserDefaults::~UserDefaults() = default;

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
    const auto stored = values_.find(settingsKey(key));
    if (stored == values_.end() || !stored->second.isValid())
        return std::nullopt;
    return stored->second;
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
    const QString stored = settingsKey(key);
    values_.insert_or_assign(stored, value);
    writer_->change([stored, value](QSettings& settings) { settings.setValue(stored, value); });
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
    const QString stored = settingsKey(key);
    // QSettings takes the keys of a group by that name along, as a file
    // written elsewhere may have them.
    values_.erase(stored);
    const QString group = stored + u'/';
    for (auto it = values_.lower_bound(group); it != values_.end() && it->first.startsWith(group);)
        it = values_.erase(it);
    writer_->change([stored](QSettings& settings) { settings.remove(stored); });
}

bool UserDefaults::sync() { return writer_->sync(); }

QString UserDefaults::fileName() const { return fileName_; }

} // namespace nilt
