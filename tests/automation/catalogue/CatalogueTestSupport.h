/*
 * Helpers that turn catalogue definitions and JSON values into forms a test can compare or print.
 * They report bad input as a failed expectation or a marker text and still return a value, so a
 * test runs on to its own comparison.
 */
#pragma once

#include "automation/NiltAutomationToolCatalogue.h"
#include "automation/NiltJSONValue.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <string>
#include <vector>

namespace nilt::test {

// Compact JSON with sorted keys, so that two schemas compare as texts and a
// failure shows where they part.
inline std::string canonicalText(const NiltJSONValue& value)
{
    const std::optional<QByteArray> text = encodeJSONText(value);
    return text ? text->toStdString() : std::string("<not encodable>");
}

inline NiltJSONValue json(const char* text)
{
    auto decoded = decodeJSONText(QByteArray(text));
    EXPECT_TRUE(decoded.has_value()) << text;
    return decoded.value_or(NiltJSONValue());
}

inline const std::vector<NiltAutomationToolDefinition>& firstHalf()
{
    // Built on the first call and kept for the process, so references into it stay valid from one
    // test to the next.
    static const std::vector<NiltAutomationToolDefinition> tools = [] {
        std::vector<NiltAutomationToolDefinition> list;
        appendLayerAndDocumentToolDefinitions(list);
        return list;
    }();
    return tools;
}

inline QStringList stringList(const NiltJSONValue& array)
{
    QStringList list;
    if (const NiltJSONArray* items = array.arrayValue()) {
        for (const NiltJSONValue& item : *items)
            list.append(item.stringValue().value_or(QStringLiteral("<not a string>")));
    }
    return list;
}

} // namespace nilt::test
