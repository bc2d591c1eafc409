#pragma once

#include "formats/svg/NiltSVGElementTree.h"

#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace nilt::NiltEditableSVGImporter {

// ---- Style sheets: a strict subset of CSS that can be applied exactly.

struct Compound {
    std::optional<QString> typeName; // lower case; "*" for the universal selector
    std::optional<QString> id;
    std::vector<QString> classes;
};

enum class Combinator { descendant, child };

struct StyleRule {
    std::vector<Compound> compounds;
    std::vector<Combinator> combinators; // one fewer than compounds
    std::map<QString, QString> declarations;
    int sourceOrder = 0;
    int specificity = 0;
};

using StyleRuleList = std::vector<StyleRule>;

// The rules of a document, and for each property the rules that declare it,
// so a lookup passes over only those.
struct StyleRules {
    StyleRuleList rules;
    std::map<QString, std::vector<std::size_t>> byProperty;
};

// The rules of every style element, in document order; nothing when the
// document links a sheet or holds one outside the subset.
std::optional<StyleRules> collectStyleRules(const Element& root);

// The value set on the element itself: its style attribute, then the most
// specific (and, among equals, the last) rule, then its attribute.
std::optional<QString> specifiedValue(const QString& property, const Element& element, const StyleRules& rules);

// The value that reaches the drawable element (last of the chain) through
// inheritance; nothing leaves the property's default.
std::optional<QString> inheritedValue(const QString& property, const std::vector<const Element*>& chain,
                                      const StyleRules& rules);

} // namespace nilt::NiltEditableSVGImporter
