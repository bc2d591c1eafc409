#pragma once

#include "support/PaintFixture.h"

#include "automation/NiltAutomationArguments.h"
#include "automation/NiltAutomationRegistry.h"
#include "document/ImageEditorLayer.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QString>

#include <functional>
#include <initializer_list>
#include <ostream>

// Failures show texts as texts.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace nilt::test {

// A document with one unlocked pixel layer over the locked background,
// selected, painted by `draw` on a white ground; tools are called through
// the registry as a client's request would reach them.
class AutomationFixture : public PaintFixture {
public:
    explicit AutomationFixture(
        int width = 100, int height = 100, const std::function<void(QPainter&)>& draw = [](QPainter&) {})
        : PaintFixture(width, height, draw, QStringLiteral("Automation"))
    {
        initialHistory = historyCount();
    }

    NiltAutomationResult<NiltJSONValue> call(const QString& tool, const NiltJSONObject& arguments = {})
    {
        return NiltAutomationRegistry::shared().callTool(tool, arguments, model);
    }
    // The text a client reads for a failed call; empty for a success.
    QString error(const QString& tool, const NiltJSONObject& arguments = {})
    {
        const auto result = call(tool, arguments);
        return result ? QString() : result.error().errorDescription();
    }

    void edit(const std::function<void(ImageEditorDocument&)>& change) { fixture.editDocument(change); }
    // Entries recorded since the fixture was made.
    std::size_t newHistory() const { return historyCount() - initialHistory; }
    std::size_t layerCount() const { return model.document.get().layers.size(); }
    const std::optional<ImageEditorSelection>& selection() const { return model.document.get().selection; }
    QRectF selectionBounds() const { return selection() ? selection()->polygonBounds() : QRectF(); }

    std::size_t initialHistory = 0;
};

inline QString text(const char* key) { return L10n::string(QString::fromLatin1(key)); }

inline NiltJSONValue point(double x, double y)
{
    return NiltJSONObject{{QStringLiteral("x"), x}, {QStringLiteral("y"), y}};
}

inline NiltJSONValue points(std::initializer_list<QPointF> list)
{
    NiltJSONArray array;
    for (QPointF p : list)
        array.push_back(point(p.x(), p.y()));
    return array;
}

inline NiltJSONObject rectangle(double x, double y, double width, double height)
{
    return {{QStringLiteral("x"), x},
            {QStringLiteral("y"), y},
            {QStringLiteral("width"), width},
            {QStringLiteral("height"), height}};
}

// The member of an object result.
inline NiltJSONValue member(const NiltJSONValue& value, const QString& key)
{
    const NiltJSONObject* object = value.objectValue();
    if (!object || !object->contains(key))
        return {};
    return object->at(key);
}

} // namespace nilt::test
