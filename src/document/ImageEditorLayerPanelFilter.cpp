/*
 * Passes a layer only if its name, label colour, kind, state and attribute all agree, stopping at
 * the first that refuses. The shorter overloads build what the longest one takes, a tree index and
 * a prepared search, so a walk of many layers should make both once.
 */
#include "document/ImageEditorLayerPanelFilter.h"

#include "document/ImageEditorDocument.h"
#include "document/layers/LayerTreeIndex.h"
#include "platform/TextRules.h"

#include <algorithm>

namespace nilt {

bool ImageEditorLayerPanelFilter::matches(const ImageEditorLayer& layer, const ImageEditorDocument& document) const
{
    return matches(layer, LayerTreeIndex(document));
}

bool ImageEditorLayerPanelFilter::matches(const ImageEditorLayer& layer, const LayerTreeIndex& tree) const
{
    return matches(layer, tree, NameSearch(searchText));
}

bool ImageEditorLayerPanelFilter::matches(const ImageEditorLayer& layer, const LayerTreeIndex& tree,
                                          const NameSearch& search) const
{
    if (!search.isIn(layer.name))
        return false;
    if (labelColor && layer.labelColor != labelColor)
        return false;
    // Qualified because the member functions of the same name would otherwise hide the free ones.
    return nilt::matches(kind, layer) && nilt::matches(state, layer, tree) && nilt::matches(attribute, layer);
}

ImageEditorLayerPanelFilter::NameSearch::NameSearch(const QString& searchText)
{
    // Trimmed only when there is something to trim: the panel asks of every
    // layer of a large document, mostly with no search at all.
    if (searchText.isEmpty())
        return;
    needle_ = TextRules::trimmedWhitespaceAndNewlines(searchText);
    // True for a blank needle as well; isIn() returns before it matters.
    isASCII_ = std::ranges::all_of(needle_, [](QChar c) { return c.unicode() < 0x80; });
    if (isASCII_) {
        for (const QChar c : std::as_const(needle_))
            folded_.push_back(foldedASCII(c.unicode()));
    }
}

char16_t ImageEditorLayerPanelFilter::NameSearch::foldedASCII(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
}

bool ImageEditorLayerPanelFilter::NameSearch::isIn(QStringView name) const
{
    if (needle_.isEmpty())
        return true;
    // Folding keeps a text's length, so a longer needle is in no name.
    const qsizetype count = qsizetype(folded_.size());
    // Both sides must be ASCII for the plain loop: the Kelvin sign, for one, folds to an ordinary
    // k, which foldedASCII() would miss.
    if (!isASCII_ || std::ranges::any_of(name, [](QChar c) { return c.unicode() >= 0x80; }))
        return name.contains(needle_, Qt::CaseInsensitive);
    const char16_t* text = name.utf16();
    // A needle of 3 in a name of 5 is tried at 0, 1 and 2. In a name shorter than the needle the
    // loop never starts, as the sizes are signed.
    for (qsizetype at = 0; at + count <= name.size(); ++at) {
        qsizetype i = 0;
        while (i < count && foldedASCII(text[at + i]) == folded_[std::size_t(i)])
            ++i;
        if (i == count)
            return true;
    }
    return false;
}

std::vector<ImageEditorLayer> ImageEditorLayerPanelFilter::filtered(std::span<const ImageEditorLayer> offered,
                                                                    const ImageEditorDocument& document) const
{
    // Built once here and shared by every layer offered.
    const LayerTreeIndex tree(document);
    std::vector<ImageEditorLayer> listed;
    for (const ImageEditorLayer& layer : offered) {
        if (matches(layer, tree))
            listed.push_back(layer);
    }
    return listed;
}

} // namespace nilt
