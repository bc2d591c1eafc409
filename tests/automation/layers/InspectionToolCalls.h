#pragma once

#include "automation/NiltAutomationRegistry.h"
#include "support/ViewModelTestSupport.h"

#include <gtest/gtest.h>

namespace nilt::test {

// A call through the registry's route, argument reading and result form,
// as the server makes it.
inline NiltAutomationResult<NiltJSONValue> inspect(ImageEditorViewModel& viewModel, const QString& name,
                                                   const NiltJSONObject& arguments = {})
{
    return NiltAutomationRegistry::shared().callTool(name, arguments, viewModel);
}

// What a client reads of a failed call; empty for a success.
inline QString failureText(const NiltAutomationResult<NiltJSONValue>& result)
{
    return result ? QString() : result.error().errorDescription();
}

inline NiltJSONObject resultObject(const NiltAutomationResult<NiltJSONValue>& result)
{
    EXPECT_TRUE(result) << qPrintable(failureText(result));
    const NiltJSONObject* object = result ? result->objectValue() : nullptr;
    EXPECT_NE(object, nullptr);
    return object ? *object : NiltJSONObject();
}

inline NiltJSONArray resultArray(const NiltAutomationResult<NiltJSONValue>& result)
{
    EXPECT_TRUE(result) << qPrintable(failureText(result));
    const NiltJSONArray* array = result ? result->arrayValue() : nullptr;
    EXPECT_NE(array, nullptr);
    return array ? *array : NiltJSONArray();
}

// The member, or null when it is missing.
inline NiltJSONValue member(const NiltJSONObject& object, const QString& key)
{
    const auto found = object.find(key);
    return found == object.end() ? NiltJSONValue() : found->second;
}

inline NiltJSONObject objectMember(const NiltJSONObject& object, const QString& key)
{
    const NiltJSONObject* inner = member(object, key).objectValue();
    return inner ? *inner : NiltJSONObject();
}

} // namespace nilt::test
