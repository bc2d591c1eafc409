/*
 * Requests a colour from the desktop portal over the session bus and reports one outcome to the
 * caller. start() subscribes to the request's Response signal and then sends PickColor; the answer
 * arrives in portalResponded(), while a missing service or failed call is reported from start()'s
 * own callbacks. All these paths end in finish(), which runs the completion once and schedules the
 * picker's deletion, so a picker must be on the heap and is not reused.
 */
#include "platform/ScreenColorPicker.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusObjectPath>
#include <QMetaObject>

#include <atomic>
#include <cmath>

namespace nilt {
namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");

std::uint64_t nextToken()
{
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

// The (ddd) colour of a portal reply, each component in 0...1.
std::optional<RGBAColor> colorOfResults(const QVariantMap& results)
{
    const QVariant value = results.value(QStringLiteral("color"));
    if (!value.canConvert<QDBusArgument>())
        return std::nullopt;
    const QDBusArgument argument = value.value<QDBusArgument>();
    // Checked before beginStructure(), since the reply's content comes from another process and
    // may have a different shape.
    if (argument.currentType() != QDBusArgument::StructureType)
        return std::nullopt;
    double red = 0;
    double green = 0;
    double blue = 0;
    argument.beginStructure();
    argument >> red >> green >> blue;
    argument.endStructure();
    // A component outside the range, such as 1.01, rejects the whole colour; nothing is clamped.
    const auto unit = [](double v) { return std::isfinite(v) && v >= 0 && v <= 1; };
    if (!unit(red) || !unit(green) || !unit(blue))
        return std::nullopt;
    return RGBAColor{red, green, blue, 1};
}

} // namespace

ScreenColorPicker::ScreenColorPicker(QObject* parent) : QObject(parent), token_(nextToken()) {}

void ScreenColorPicker::start(Completion completion)
{
    completion_ = std::move(completion);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(portalService)) {
        // Queued so that the completion never runs inside start(). With `this` as context, the
        // call is dropped if the picker is destroyed first.
        QMetaObject::invokeMethod(
            this, [this] { finish(Outcome::unavailable); }, Qt::QueuedConnection);
        return;
    }
    // Listening on the request path the portal will use before asking, so a
    // quick answer is not missed.
    const QString handleToken = QStringLiteral("nilt%1").arg(token_);
    // The portal builds the path from the caller's unique name without its colon and with dots as
    // underscores: ":1.42" with token 7 ends in "/request/1_42/nilt7".
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    const QString requestPath = portalPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + handleToken;
    bus.connect(portalService, requestPath, QStringLiteral("org.freedesktop.portal.Request"),
                QStringLiteral("Response"), this, SLOT(portalResponded(uint, QVariantMap)));

    QDBusMessage call = QDBusMessage::createMethodCall(
        portalService, portalPath, QStringLiteral("org.freedesktop.portal.Screenshot"), QStringLiteral("PickColor"));
    call << QString() << QVariantMap{{QStringLiteral("handle_token"), handleToken}};
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finishedCall) {
        finishedCall->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *finishedCall;
        // A successful reply only carries the request's handle, so the picker keeps waiting for
        // the Response signal.
        if (reply.isError())
            finish(Outcome::unavailable);
    });
}

void ScreenColorPicker::portalResponded(uint response, const QVariantMap& results)
{
    // Zero is the portal's success code; every other code is reported as cancelled.
    if (response != 0) {
        finish(Outcome::cancelled);
        return;
    }
    const std::optional<RGBAColor> color = colorOfResults(results);
    // A successful response whose colour cannot be read also ends as cancelled, without a colour.
    finish(color ? Outcome::picked : Outcome::cancelled, color);
}

void ScreenColorPicker::finish(Outcome outcome, std::optional<RGBAColor> color)
{
    // A failed call and a Response could both arrive. The flag is set before the completion runs,
    // so a nested call returns here too.
    if (finished_)
        return;
    finished_ = true;
    if (completion_)
        completion_(*this, outcome, color);
    // Deferred, so the reference given to the completion stays valid while the picker's own
    // functions return.
    deleteLater();
}

} // namespace nilt
