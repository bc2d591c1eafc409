#pragma once

#include <QByteArray>
#include <QList>
#include <QPixmap>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

class QAbstractScrollArea;
class QObject;
class QWidget;

namespace nilt {

// The look of the auxiliary windows (About, help), and the small wiring
// helpers several views share. None of them decides anything: they connect
// platform events to the handlers their caller gives.
namespace WindowChrome {

// Gives `window` the editor's dark look (the theme palette, its panel grey
// behind everything) whatever the desktop's colour scheme. Callers set
// title, flags, size and contents before and centre the window after.
void configure(QWidget* window);

} // namespace WindowChrome

// Clicking the widget no longer gives it focus (so it draws no focus ring);
// it can still be reached with the keyboard.
void disableFocusEffectWhenAvailable(QWidget* widget);

// The scrolling content draws no background of its own, so what lies
// behind shows through.
void hideScrollContentBackground(QAbstractScrollArea* area);

// Makes `widget` the source of a drag carrying `text`. When the drag starts
// `onBegin` runs first; `preview` (may be empty) builds the drag image.
// Returns the helper object, owned by the widget.
QObject* makeDraggableText(QWidget* widget, QString text, std::function<void()> onBegin = {},
                           std::function<QPixmap()> preview = {});

// What the canvas reports. Locations are in the canvas widget's coordinates.
struct CanvasInteractionHandlers {
    std::function<bool(const QStringList& strings, QPointF location)> onDropStrings;
    std::function<bool(const QList<QUrl>& urls, QPointF location)> onDropURLs;
    std::function<void(std::optional<QByteArray> html, std::optional<QByteArray> rtf, QPointF location)> onDropRichLink;
    // The anchor is where the pinch began; the magnification is 1 when the
    // size has not changed since then.
    std::function<void(std::optional<QPointF> anchor, double magnification)> onMagnifyChanged;
    std::function<void()> onMagnifyEnded;
    std::function<void(bool inside, std::optional<QPointF> location)> onHoverChanged;
};

// The smallest change of magnification that is reported.
inline constexpr double minimumMagnificationDelta = 0.01;

// Attaches the canvas's drop targets (strings, then URLs, then one item
// with HTML or RTF), its pinch to zoom and its hover tracking. Returns the
// helper object, owned by the canvas.
QObject* installCanvasInteractionHandlers(QWidget* canvas, CanvasInteractionHandlers handlers);

} // namespace nilt
