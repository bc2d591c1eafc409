/*
 * Gives the layer tool tests a document and short helpers for calling tools by name and reading
 * JSON answers. A call goes through the shared registry to the fixture's model, and the helpers
 * then read document, history and status from that same model. Failed expectations are recorded
 * but do not end the test, so the helpers return an empty value that the caller can go on with.
 */
#pragma once

#include "automation/NiltAutomationArguments.h"
#include "automation/NiltAutomationRegistry.h"
#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "support/ViewModelTestSupport.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <set>

namespace nilt::test {

using namespace Qt::StringLiterals;

// A 40 × 30 window (its locked background at the bottom) driven through the
// registry's route table, as a client's call reaches it.
struct LayerToolTest : ::testing::Test {
    ViewModelFixture fixture{u"Sketch"_s, 40, 30};

    ImageEditorViewModel& model() { return fixture.model(); }
    const ImageEditorDocument& document() { return model().document.get(); }
    // Cast to a signed int so that tests can add to it and put it into JSON values.
    int historyCount() { return int(document().history.size()); }
    QString status() { return model().workspace.statusText.get(); }

    NiltAutomationResult<NiltJSONValue> call(const QString& name, const NiltJSONObject& arguments = {})
    {
        return NiltAutomationRegistry::shared().callTool(name, arguments, model());
    }
    // The answer of a call that must succeed.
    NiltJSONValue ok(const QString& name, const NiltJSONObject& arguments = {})
    {
        auto result = call(name, arguments);
        EXPECT_TRUE(result) << name.toStdString() << ": "
                            << (result ? "" : result.error().errorDescription().toStdString());
        // The null value stands in for the answer after a failure, so later member lookups find
        // null and do not crash.
        return result ? *result : NiltJSONValue();
    }
    // What the client reads of a call that must fail.
    QString error(const QString& name, const NiltJSONObject& arguments = {})
    {
        auto result = call(name, arguments);
        EXPECT_FALSE(result) << name.toStdString() << " succeeded";
        // An unexpected success gives an empty text, which cannot equal any expected message.
        return result ? QString() : result.error().errorDescription();
    }

    QUuid add(ImageEditorLayer layer) { return fixture.addSelectedLayer(std::move(layer)); }
    QUuid addPixelLayer(const QString& name = u"Layer"_s) { return add(ImageEditorLayer::make(name, QSizeF(40, 30))); }
    void select(const std::set<QUuid>& ids)
    {
        fixture.editDocument([&](ImageEditorDocument& d) {
            d.selectedLayerIDs = ids;
            // The primary layer is the smallest ID in the set, not the topmost layer or the first
            // one listed by the caller.
            d.selectedLayerID = ids.empty() ? std::nullopt : std::optional<QUuid>(*ids.begin());
        });
    }
    void edit(const QUuid& id, const std::function<void(ImageEditorLayer&)>& change)
    {
        fixture.editDocument([&](ImageEditorDocument& d) {
            // An ID that is not in the document changes nothing and reports nothing.
            for (ImageEditorLayer& layer : d.layers.editAll())
                if (layer.id == id)
                    change(layer);
        });
    }
    const ImageEditorLayer& layer(const QUuid& id)
    {
        for (const ImageEditorLayer& layer : document().layers)
            if (layer.id == id)
                return layer;
        ADD_FAILURE() << "no layer " << id.toString().toStdString();
        // Static, so that the returned reference stays valid after the function ends.
        static const ImageEditorLayer none;
        return none;
    }
};

// The member of an object answer.
inline NiltJSONValue member(const NiltJSONValue& value, const QString& key)
{
    const NiltJSONObject* object = value.objectValue();
    // Null comes back for a value that is no object, for a missing key and for a stored null
    // alike, so a null result does not prove that the key exists.
    if (!object || !object->contains(key))
        return NiltJSONValue();
    return object->at(key);
}

// The result refers into the value passed in, so it must not be kept once that value is gone.
// Anything but an array reads as empty.
inline const NiltJSONArray& items(const NiltJSONValue& value)
{
    static const NiltJSONArray none;
    return value.arrayValue() ? *value.arrayValue() : none;
}

} // namespace nilt::test
