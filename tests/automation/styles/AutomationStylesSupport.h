#pragma once

#include "automation/NiltAutomationArguments.h"
#include "automation/NiltAutomationRegistry.h"
#include "editor/ImageEditorViewModel.h"

#include <gtest/gtest.h>

namespace nilt::test {

// A tool call through the registry's route table, as a client makes it.
inline NiltAutomationResult<NiltJSONValue> callTool(const QString& name, const NiltJSONObject& arguments,
                                                    ImageEditorViewModel& viewModel)
{
    return NiltAutomationRegistry::shared().callTool(name, arguments, viewModel);
}

// The text a client reads for a failed call; empty for a success.
inline QString callError(const QString& name, const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    const auto result = callTool(name, arguments, viewModel);
    return result ? QString() : result.error().errorDescription();
}

inline const NiltJSONObject& object(const NiltJSONValue& value)
{
    static const NiltJSONObject none;
    const NiltJSONObject* found = value.objectValue();
    EXPECT_NE(found, nullptr);
    return found ? *found : none;
}

inline const NiltJSONArray& array(const NiltJSONValue& value)
{
    static const NiltJSONArray none;
    const NiltJSONArray* found = value.arrayValue();
    EXPECT_NE(found, nullptr);
    return found ? *found : none;
}

inline qsizetype historyCount(const ImageEditorViewModel& viewModel)
{
    return qsizetype(viewModel.document.get().history.size());
}

} // namespace nilt::test
