#pragma once

#include "automation/NiltAutomationRegistry.h"
#include "support/ViewModelTestSupport.h"

#include <gtest/gtest.h>

namespace nilt::test {

// A tool call the way the server makes one: through the registry's route,
// argument reading and result form.
inline NiltAutomationResult<NiltJSONValue> callTool(ImageEditorViewModel& viewModel, const QString& name,
                                                    const NiltJSONObject& arguments = {})
{
    return NiltAutomationRegistry::shared().callTool(name, arguments, viewModel);
}

// The text a client reads for a failed call; empty when it succeeded.
inline QString errorText(const NiltAutomationResult<NiltJSONValue>& result)
{
    return result ? QString() : result.error().errorDescription();
}

// Copies, so that they outlive the call's result.
inline NiltJSONObject objectOf(const NiltAutomationResult<NiltJSONValue>& result)
{
    EXPECT_TRUE(result) << qPrintable(errorText(result));
    const NiltJSONObject* object = result ? result->objectValue() : nullptr;
    EXPECT_NE(object, nullptr);
    return object ? *object : NiltJSONObject();
}

inline NiltJSONArray arrayOf(const NiltAutomationResult<NiltJSONValue>& result)
{
    EXPECT_TRUE(result) << qPrintable(errorText(result));
    const NiltJSONArray* array = result ? result->arrayValue() : nullptr;
    EXPECT_NE(array, nullptr);
    return array ? *array : NiltJSONArray();
}

inline double numberAt(const NiltJSONObject& object, const QString& key)
{
    const auto it = object.find(key);
    return it == object.end() ? -1 : it->second.numberValue().value_or(-1);
}

inline QString stringAt(const NiltJSONObject& object, const QString& key)
{
    const auto it = object.find(key);
    return it == object.end() ? QString() : it->second.stringValue().value_or(QString());
}

} // namespace nilt::test
