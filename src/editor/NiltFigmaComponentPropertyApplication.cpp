/*
 * Validates component properties, compares them, and writes them into a component layer of the
 * document, carrying changed texts over to text layers. Setting values finds the affected layers
 * by the text they show, while overrides come with layers already chosen; both end in the same
 * re-texting step, which works on one layer. All state lives in the document passed in, and layers
 * are changed through edit(). An index outside the layer list is skipped without an error.
 */
#include "editor/NiltFigmaComponentPropertyApplication.h"

#include "document/layers/LayerContentImages.h"
#include "editor/ImageEditorTextLayerNames.h"
#include "pixels/ImageEditorImageProcessing.h"
#include "platform/TextRules.h"

#include <algorithm>

namespace nilt {

namespace {

// Plain equality is tried first, so identical strings are never normalised. Case still counts:
// "True" and "true" differ.
bool canonicallyEqual(const QString& a, const QString& b)
{
    return a == b || a.normalized(QString::NormalizationForm_D) == b.normalized(QString::NormalizationForm_D);
}

// A text made only of spaces or line breaks counts as blank, just like an empty one.
bool isBlank(const QString& text) { return TextRules::trimmedWhitespaceAndNewlines(text).isEmpty(); }

const QString textType = QStringLiteral("TEXT");

bool isTextType(const QString& type) { return canonicallyEqual(type, textType); }

bool propertiesEqual(const NiltFigmaComponentProperty& a, const NiltFigmaComponentProperty& b)
{
    // Preferred values are compared pair by pair, so lists of different length are unequal, and so
    // are the keys a, b against b, a.
    return canonicallyEqual(a.type, b.type) && canonicallyEqual(a.value, b.value)
           && std::ranges::equal(
               a.preferredValues, b.preferredValues,
               [](const NiltFigmaComponentPreferredValue& x, const NiltFigmaComponentPreferredValue& y) {
                   return canonicallyEqual(x.key, y.key) && canonicallyEqual(x.name, y.name);
               });
}

// The sign is tested first and the size is cast to signed, so -1 is refused instead of turning
// into a huge unsigned number. With 3 layers, 0 to 2 pass.
bool isLayerIndex(const ImageEditorDocument& document, qsizetype index)
{
    return index >= 0 && index < qsizetype(document.layers.size());
}

} // namespace

bool isValid(const NiltFigmaComponentProperty& property)
{
    enum class Type { text, boolean, variant, instanceSwap };
    std::optional<Type> type;
    if (canonicallyEqual(property.type, textType))
        type = Type::text;
    else if (canonicallyEqual(property.type, QStringLiteral("BOOLEAN")))
        type = Type::boolean;
    else if (canonicallyEqual(property.type, QStringLiteral("VARIANT")))
        type = Type::variant;
    else if (canonicallyEqual(property.type, QStringLiteral("INSTANCE_SWAP")))
        type = Type::instanceSwap;
    if (!type)
        return false;

    const auto& preferred = property.preferredValues;
    for (std::size_t i = 0; i < preferred.size(); ++i) {
        if (isBlank(preferred[i].key) || isBlank(preferred[i].name))
            return false;
        // Looks only at earlier entries, which tests each pair once: for keys a, b, a the third
        // meets the first and the property is refused. Keys that differ only in composition count
        // as duplicates too.
        for (std::size_t j = 0; j < i; ++j) {
            if (canonicallyEqual(preferred[j].key, preferred[i].key))
                return false;
        }
    }

    switch (*type) {
    // A text may be anything, including empty.
    case Type::text:
        return true;
    case Type::boolean:
        return canonicallyEqual(property.value, QStringLiteral("true"))
               || canonicallyEqual(property.value, QStringLiteral("false"));
    case Type::variant:
    case Type::instanceSwap:
        return !isBlank(property.value);
    }
    return false;
}

void retextNiltFigmaTextLayer(ImageEditorLayer& layer, const QString& newText)
{
    // This is a working copy; the layer keeps its old content until the kind is assigned below.
    std::optional<ImageEditorTextContent> content = layer.textContent();
    if (!content)
        return;
    content->text = newText;
    // Measured after the text is replaced, because mask, image and frame all take this size.
    const QSizeF newSize = content->measuredSize();

    // A mask that already has the new size is left untouched. Going from 100 x 20 to 140 x 20
    // redraws it; a new width of 0 removes it.
    if (layer.mask && (layer.mask->size.width() != newSize.width() || layer.mask->size.height() != newSize.height())) {
        if (newSize.width() > 0 && newSize.height() > 0)
            layer.setMask(ImageEditorImageProcessing::redrawnImage(*layer.mask, newSize, newSize));
        else
            layer.setMask(std::nullopt);
    }
    layer.image = makeClearImage(newSize);
    // The top-left corner stays put, so a longer text extends the frame to the right and a taller
    // one downwards.
    layer.frame = QRectF(layer.frame.topLeft(), newSize);
    layer.kind = ImageEditorLayerKind::Text{*content};
    layer.name = textLayerName(newText);
}

void applyNiltFigmaComponentPropertyValues(
    ImageEditorDocument& document, const std::vector<std::pair<QString, NiltFigmaComponentProperty>>& properties,
    qsizetype componentIndex, const std::set<QUuid>& memberIDs)
{
    if (!isLayerIndex(document, componentIndex))
        return;
    // Each property sees the results of those before it. If A goes from "x" to "y" and B from "y"
    // to "z", an unlocked member showing "x" becomes "y" and then "z".
    for (const auto& [name, property] : properties) {
        std::vector<qsizetype> retexted;
        const NiltFigmaComponentProperties& current =
            document.layers[std::size_t(componentIndex)].niltFigma->niltFigmaComponentProperties;
        // A new name, a changed type or an equal value is still stored below, but re-texts
        // nothing.
        if (const auto old = current.find(name); old != current.end() && isTextType(old->second.type)
                                                 && isTextType(property.type)
                                                 && !canonicallyEqual(old->second.value, property.value)) {
            const QString oldValue = old->second.value;
            for (qsizetype i = 0; i < qsizetype(document.layers.size()); ++i) {
                const ImageEditorLayer& layer = document.layers[std::size_t(i)];
                if (i != componentIndex && !memberIDs.contains(layer.id))
                    continue;
                const std::optional<ImageEditorTextContent> content = layer.textContent();
                // The whole text must match; a layer that merely contains the old value is passed
                // over.
                if (content && canonicallyEqual(content->text, oldValue) && !document.arePixelsLockedInHierarchy(layer))
                    retexted.push_back(i);
            }
        }
        document.layers.edit(std::size_t(componentIndex)).niltFigma.edit().niltFigmaComponentProperties[name] =
            property;
        // Re-texting neither adds nor removes layers, so the indices collected above still point
        // at the same ones.
        for (const qsizetype index : retexted)
            retextNiltFigmaTextLayer(document.layers.edit(std::size_t(index)), property.value);
    }
}

void applyNiltFigmaComponentPropertyOverrides(ImageEditorDocument& document,
                                              const std::map<QString, NiltFigmaComponentProperty>& overrides,
                                              qsizetype componentIndex,
                                              const std::vector<std::pair<qsizetype, QString>>& textChanges)
{
    if (!isLayerIndex(document, componentIndex))
        return;
    // This reference is used only for storing the overrides, before edit() is called again for the
    // text layers.
    NiltFigmaComponentProperties& properties =
        document.layers.edit(std::size_t(componentIndex)).niltFigma.edit().niltFigmaComponentProperties;
    for (const auto& [name, property] : overrides)
        properties[name] = property;
    // A bad index skips just its own entry. When an index occurs twice, the later text wins.
    for (const auto& [index, text] : textChanges) {
        if (isLayerIndex(document, index))
            retextNiltFigmaTextLayer(document.layers.edit(std::size_t(index)), text);
    }
}

bool isNiltFigmaComponentPropertyOverrideChange(const ImageEditorLayer& componentLayer, const QString& name,
                                                const NiltFigmaComponentProperty& pasted)
{
    const auto existing = componentLayer.niltFigma->niltFigmaComponentProperties.find(name);
    return existing == componentLayer.niltFigma->niltFigmaComponentProperties.end()
           || !propertiesEqual(existing->second, pasted);
}

} // namespace nilt
