#pragma once

#include "document/ImageEditorLayerAttributeFilter.h"
#include "document/ImageEditorLayerKindFilter.h"
#include "document/ImageEditorLayerLabelColor.h"
#include "document/ImageEditorLayerStateFilter.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <span>
#include <vector>

namespace nilt {

struct ImageEditorDocument;
struct ImageEditorLayer;
class LayerTreeIndex;

// The layers panel's current choices for narrowing the list. They are view
// state and never saved.
struct ImageEditorLayerPanelFilter {
    QString searchText;
    std::optional<ImageEditorLayerLabelColor> labelColor;
    ImageEditorLayerKindFilter kind = ImageEditorLayerKindFilter::all;
    ImageEditorLayerStateFilter state = ImageEditorLayerStateFilter::all;
    ImageEditorLayerAttributeFilter attribute = ImageEditorLayerAttributeFilter::all;

    // Whether a layer is listed: its name contains the trimmed search text
    // (ignoring case; a blank text passes every layer), it carries the chosen
    // label colour (a layer without one never passes a chosen colour), and
    // it passes the kind, state and attribute filters.
    [[nodiscard]] bool matches(const ImageEditorLayer& layer, const ImageEditorDocument& document) const;
    // The same through a tree index of the document, for a walk of the list.
    [[nodiscard]] bool matches(const ImageEditorLayer& layer, const LayerTreeIndex& tree) const;

    // The search text made ready once for a walk of every layer's name:
    // trimmed once rather than per name, and for a text of ASCII characters
    // folded to compare names of ASCII characters in a plain loop. Qt's
    // case-insensitive search, folding both sides a character at a time,
    // was most of a keystroke's turn in the search field at 10,000 layers.
    // Any other name or text is searched as Qt searches it.
    class NameSearch {
    public:
        explicit NameSearch(const QString& searchText);
        // Whether `name` contains the text, ignoring case; a blank text is
        // in every name.
        [[nodiscard]] bool isIn(QStringView name) const;

    private:
        static char16_t foldedASCII(char16_t c);

        QString needle_;
        // The needle's letters folded to lower case when all are ASCII.
        std::vector<char16_t> folded_;
        bool isASCII_ = false;
    };
    // The same as matches(layer, tree), with the search made ready.
    [[nodiscard]] bool matches(const ImageEditorLayer& layer, const LayerTreeIndex& tree,
                               const NameSearch& search) const;

    // The listed layers, in the order offered.
    [[nodiscard]] std::vector<ImageEditorLayer> filtered(std::span<const ImageEditorLayer> offered,
                                                         const ImageEditorDocument& document) const;

    friend bool operator==(const ImageEditorLayerPanelFilter&, const ImageEditorLayerPanelFilter&) = default;
};

} // namespace nilt
