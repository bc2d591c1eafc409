#pragma once

#include "platform/RGBAColor.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <optional>

namespace nilt {

// Picks one colour from anywhere on the screen through the desktop portal
// (org.freedesktop.portal.Screenshot.PickColor); the editor never grabs the
// screen itself. One picker answers one request, on the main thread.
class ScreenColorPicker : public QObject {
    Q_OBJECT
public:
    enum class Outcome { picked, cancelled, unavailable };
    using Completion = std::function<void(ScreenColorPicker& picker, Outcome outcome, std::optional<RGBAColor> color)>;

    // Each picker carries a token of its own, so a reply can tell whether
    // it still answers the newest request.
    explicit ScreenColorPicker(QObject* parent = nullptr);

    [[nodiscard]] std::uint64_t token() const { return token_; }
    // Starts the request; `completion` runs exactly once, later, on the
    // main thread (also when there is no portal).
    void start(Completion completion);

private slots:
    void portalResponded(uint response, const QVariantMap& results);

private:
    void finish(Outcome outcome, std::optional<RGBAColor> color = std::nullopt);

    std::uint64_t token_;
    Completion completion_;
    bool finished_ = false;
};

} // namespace nilt
