#pragma once

#include "automation/NiltAutomationArguments.h"
#include "automation/NiltAutomationRegistry.h"
#include "automation/NiltJSONValue.h"
#include "document/ImageEditorDocument.h"
#include "platform/L10n.h"
#include "support/ViewModelTestSupport.h"

#include <gtest/gtest.h>

namespace nilt::test {

// Arguments written as JSON text, as a client sends them.
inline NiltJSONObject jsonArguments(const char* text)
{
    const auto value = decodeJSONText(QByteArray(text));
    EXPECT_TRUE(value.has_value()) << text;
    return value && value->objectValue() ? *value->objectValue() : NiltJSONObject{};
}

// Every call goes through the registry, so the route, the readers and the
// result form are the ones clients meet.
struct AutomationVectorToolTest : ::testing::Test {
    std::shared_ptr<ImageEditorViewModel> viewModel = makeViewModel(QSizeF(200, 200));
    // What a new window starts with, for counting what a call added.
    const std::size_t initialLayerCount = viewModel->document.get().layers.size();
    const std::size_t initialHistoryCount = viewModel->document.get().history.size();

    NiltAutomationResult<NiltJSONValue> call(const QString& name, const char* arguments = "{}")
    {
        return NiltAutomationRegistry::shared().callTool(name, jsonArguments(arguments), *viewModel);
    }
    // The result object of a call that must succeed.
    NiltJSONObject object(const QString& name, const char* arguments = "{}")
    {
        const auto result = call(name, arguments);
        EXPECT_TRUE(result.has_value()) << qPrintable(name) << " " << arguments << ": "
                                        << (result ? "" : qPrintable(result.error().errorDescription()));
        return result && result->objectValue() ? *result->objectValue() : NiltJSONObject{};
    }
    // What the client reads of a call that must fail.
    QString error(const QString& name, const char* arguments)
    {
        const auto result = call(name, arguments);
        EXPECT_FALSE(result.has_value()) << qPrintable(name) << " " << arguments;
        return result ? QString() : result.error().errorDescription();
    }

    const ImageEditorDocument& document() const { return viewModel->document.get(); }
    QString status() const { return viewModel->workspace.statusText.get(); }
};

inline double number(const NiltJSONObject& object, const QString& key)
{
    const auto it = object.find(key);
    return it == object.end() ? std::nan("") : it->second.numberValue().value_or(std::nan(""));
}

inline QString text(const NiltJSONObject& object, const QString& key)
{
    const auto it = object.find(key);
    return it == object.end() ? QString() : it->second.stringValue().value_or(QString());
}

inline NiltJSONObject member(const NiltJSONObject& object, const QString& key)
{
    const auto it = object.find(key);
    return it != object.end() && it->second.objectValue() ? *it->second.objectValue() : NiltJSONObject{};
}

} // namespace nilt::test
