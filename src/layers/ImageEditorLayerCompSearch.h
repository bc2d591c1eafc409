#pragma once

#include "document/ImageEditorLayerComp.h"
#include "layers/ImageEditorLayerCompDefaults.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace nilt {

// The search language of the layer comps panel: blank-separated terms, all
// of which must hold. A leading "-" excludes, "name:" and "comment:" pick
// where one term looks, double quotes keep blanks inside a term and a
// backslash takes the next character literally. Matching ignores case,
// diacritics and character width.
namespace ImageEditorLayerCompSearch {

struct Term {
    QString value; // never empty, never "-"
    bool isExcluded = false;
    ImageEditorLayerCompSearchScope scope = ImageEditorLayerCompSearchScope::all;

    friend bool operator==(const Term&, const Term&) = default;
};

std::vector<Term> terms(const QString& text, ImageEditorLayerCompSearchScope defaultScope);
std::optional<Term> term(const QString& token, ImageEditorLayerCompSearchScope defaultScope);
// Whether the text holds a term at all: what makes a search active.
bool hasTerms(const QString& text);

// The comps passing the favourites flag and every term, in input order:
// pointers into `comps`, since a comp holds a state of every layer.
std::vector<const ImageEditorLayerComp*> filter(const std::vector<ImageEditorLayerComp>& comps,
                                                const QString& searchText, ImageEditorLayerCompSearchScope scope,
                                                bool favoritesOnly);

// The comp a confirmed search acts on: the selected one when it passes,
// else the first result; nothing while no filter is active.
std::optional<QUuid> preferredResultID(const std::vector<ImageEditorLayerComp>& comps, const QString& searchText,
                                       ImageEditorLayerCompSearchScope scope, bool favoritesOnly,
                                       const std::optional<QUuid>& selectedID);

// The neighbour of the current comp among the filtered ones, without
// wrapping. Nothing without a current comp; a current comp that is
// filtered out steps to the first (next) or last (previous) result.
std::optional<QUuid> adjacentLayerCompID(const std::vector<ImageEditorLayerComp>& comps, const QString& searchText,
                                         ImageEditorLayerCompSearchScope scope, bool favoritesOnly,
                                         const std::optional<QUuid>& currentID,
                                         ImageEditorLayerCompNavigationDirection direction);

// Stepping through search results: nothing while no filter is active, and
// the first or last result when nothing is selected.
std::optional<QUuid> filteredAdjacentLayerCompID(const std::vector<ImageEditorLayerComp>& comps,
                                                 const QString& searchText, ImageEditorLayerCompSearchScope scope,
                                                 bool favoritesOnly, const std::optional<QUuid>& currentID,
                                                 ImageEditorLayerCompNavigationDirection direction);

} // namespace ImageEditorLayerCompSearch
} // namespace nilt
