/*
 * Copies the selected layer's component properties or overrides to the clipboard and pastes
 * overrides back. A copy always carries readable text; a copy of overrides adds a typed payload
 * that also holds the imported defaults. Pasting prefers the typed payload, checks each property
 * against the selected layer, works out which text layers must follow, and only then opens one
 * edit. A refusal at any step leaves the document as it was.
 */
#include "figma/ImageEditorFigmaComponentPropertyPasteboard.h"

#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/NiltFigmaComponentPropertyApplication.h"
#include "editor/figma/ImageEditorLayerDescendants.h"
#include "figma/ImageEditorFigmaComponentPropertyEditing.h"
#include "platform/L10n.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace nilt {
namespace {

using PasteError = NiltFigmaComponentPropertyOverridesPasteError;
using PasteResult = std::expected<int, PasteError>;

// A null clipboard stands for the application's own, so callers may pass another one.
QClipboard* target(QClipboard* clipboard) { return clipboard ? clipboard : QGuiApplication::clipboard(); }

// Sets the status for the two payload errors only. Passing locked would show the incompatible
// message, so the paste reports a lock itself.
PasteResult refuse(ImageEditorViewModel& viewModel, PasteError error)
{
    setStatus(viewModel, error == PasteError::invalidPayload
                             ? "imageEditor.status.figmaComponentPropertyOverridesPasteInvalid"
                             : "imageEditor.status.figmaComponentPropertyOverridesPasteIncompatible");
    return std::unexpected(error);
}

// Empty importedDefaults mark a source that was plain text, which makes fits compare type and
// choices instead of defaults.
struct PasteSource {
    NiltFigmaComponentProperties overrides;
    std::optional<NiltFigmaComponentProperties> importedDefaults;
};

std::optional<PasteSource> readSource(const QMimeData* source)
{
    if (!source)
        return std::nullopt;
    const QString typed = QString::fromLatin1(niltFigmaComponentPropertyOverridesClipboardType);
    // Once the typed format is present it decides: if it does not parse, the paste is refused
    // rather than falling back to the text beside it.
    if (source->hasFormat(typed)) {
        auto payload = parseNiltFigmaComponentPropertyOverridesPayload(source->data(typed));
        if (!payload)
            return std::nullopt;
        return PasteSource{std::move(payload->overrides), std::move(payload->importedDefaults)};
    }
    if (!source->hasText())
        return std::nullopt;
    auto properties = parseNiltFigmaComponentPropertiesText(source->text().toUtf8());
    if (!properties)
        return std::nullopt;
    return PasteSource{std::move(*properties), std::nullopt};
}

// The pasted property fits the target layer: a valid property under a
// non-blank name the layer has, with an imported default there that is the
// copied default (or, for plain text, has the pasted type and choices).
bool fits(const ImageEditorLayer& layer, const QString& name, const NiltFigmaComponentProperty& pasted,
          const std::optional<NiltFigmaComponentProperties>& copiedDefaults)
{
    if (name.trimmed().isEmpty() || !isValid(pasted) || !layer.niltFigma->niltFigmaComponentProperties.contains(name))
        return false;
    const auto targetDefault = layer.niltFigma->niltFigmaComponentPropertyDefaults.find(name);
    if (targetDefault == layer.niltFigma->niltFigmaComponentPropertyDefaults.end())
        return false;
    // A copied default must equal the target's as a whole record. An override copied where the
    // default is "Buy" is refused by a layer whose default is "Pay", even if the names and types
    // agree.
    if (copiedDefaults) {
        const auto copied = copiedDefaults->find(name);
        return copied != copiedDefaults->end() && isValid(copied->second) && copied->second == targetDefault->second;
    }
    return pasted.type == targetDefault->second.type && pasted.preferredValues == targetDefault->second.preferredValues;
}

} // namespace

bool writeNiltFigmaComponentPropertiesToPasteboard(
    ImageEditorViewModel& viewModel, const NiltFigmaComponentProperties& properties, const QString& successKey,
    const std::optional<NiltFigmaComponentPropertyOverridesPayload>& payload, QClipboard* clipboard)
{
    const QByteArray text = niltFigmaComponentPropertiesBytes(properties);
    // An empty result is treated as a failure to encode, not as an empty list.
    if (text.isEmpty()) {
        setStatus(viewModel, "imageEditor.status.figmaComponentPropertiesCopyFailed");
        return false;
    }
    // The unique_ptr frees the data on the early return below; release() hands it over at the end
    // because the clipboard takes ownership.
    auto item = std::make_unique<QMimeData>();
    item->setText(QString::fromUtf8(text));
    if (payload) {
        const QByteArray typed = niltFigmaComponentPropertyOverridesPayloadBytes(*payload);
        if (typed.isEmpty()) {
            setStatus(viewModel, "imageEditor.status.figmaComponentPropertiesCopyFailed");
            return false;
        }
        item->setData(QString::fromLatin1(niltFigmaComponentPropertyOverridesClipboardType), typed);
    }
    // Only now is the clipboard touched: every failure above kept it.
    target(clipboard)->setMimeData(item.release());
    setStatusText(viewModel, L10n::string(successKey));
    return true;
}

void copyNiltFigmaComponentProperties(ImageEditorViewModel& viewModel, QClipboard* clipboard)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const std::optional<qsizetype> index = document.selectedLayerIndex();
    if (!index || document.layers[std::size_t(*index)].niltFigma->niltFigmaComponentProperties.empty())
        return;
    // All properties go out, overridden or not, and without a payload. Pasting them back takes the
    // plain text path, where one property without an imported default on the target refuses the
    // whole paste.
    const NiltFigmaComponentProperties properties =
        document.layers[std::size_t(*index)].niltFigma->niltFigmaComponentProperties;
    writeNiltFigmaComponentPropertiesToPasteboard(viewModel, properties,
                                                  QStringLiteral("imageEditor.status.figmaComponentPropertiesCopied"),
                                                  std::nullopt, clipboard);
}

bool copyNiltFigmaComponentPropertyOverrides(ImageEditorViewModel& viewModel, QClipboard* clipboard)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const std::optional<qsizetype> index = document.selectedLayerIndex();
    if (!index)
        return false;
    const ImageEditorLayer& layer = document.layers[std::size_t(*index)];
    NiltFigmaComponentPropertyOverridesPayload payload;
    for (const QString& name : overriddenNiltFigmaComponentPropertyKeys(viewModel)) {
        payload.overrides[name] = layer.niltFigma->niltFigmaComponentProperties.at(name);
        if (const auto found = layer.niltFigma->niltFigmaComponentPropertyDefaults.find(name);
            found != layer.niltFigma->niltFigmaComponentPropertyDefaults.end())
            payload.importedDefaults[name] = found->second;
    }
    // Defaults are collected only for names in the overrides, so a smaller count means that some
    // override lacks its default: 3 overrides with 2 defaults are not copied. No status is set in
    // either case.
    if (payload.overrides.empty() || payload.importedDefaults.size() < payload.overrides.size())
        return false;
    // A separate copy is needed because the payload is moved in the same call; a reference into it
    // would see the overrides after they were moved away.
    const NiltFigmaComponentProperties overrides = payload.overrides;
    return writeNiltFigmaComponentPropertiesToPasteboard(
        viewModel, overrides, QStringLiteral("imageEditor.status.figmaComponentPropertyOverridesCopied"),
        std::move(payload), clipboard);
}

PasteResult pasteNiltFigmaComponentPropertyOverrides(ImageEditorViewModel& viewModel, const QMimeData* source)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const std::optional<qsizetype> index = document.selectedLayerIndex();
    // A missing selection, or a layer without properties, is reported as an invalid payload before
    // the source is even read.
    if (!index || document.layers[std::size_t(*index)].niltFigma->niltFigmaComponentProperties.empty())
        return refuse(viewModel, PasteError::invalidPayload);
    if (!canEditSelectedLayerNiltFigmaComponentProperties(viewModel)) {
        setStatus(viewModel, "imageEditor.status.layerLocked");
        return std::unexpected(PasteError::locked);
    }
    const std::optional<PasteSource> pasted = readSource(source);
    if (!pasted)
        return refuse(viewModel, PasteError::invalidPayload);

    const ImageEditorLayer& layer = document.layers[std::size_t(*index)];
    NiltFigmaComponentProperties changes;
    // All or nothing: one property that does not fit refuses the paste, and so far only local
    // variables have been filled.
    for (const auto& [name, property] : pasted->overrides) {
        if (!fits(layer, name, property, pasted->importedDefaults))
            return refuse(viewModel, PasteError::incompatiblePayload);
        // A property the layer already holds must still fit, but is left out of the changes and
        // the count.
        if (!(layer.niltFigma->niltFigmaComponentProperties.at(name) == property))
            changes[name] = property;
    }
    // Still a success, with 0 as its value: no edit is opened and no undo step appears. An empty
    // set of overrides ends here too.
    if (changes.empty()) {
        setStatus(viewModel, "imageEditor.status.figmaComponentPropertyOverridesPasteNoChanges");
        return 0;
    }

    // Text layers show a TEXT property's value: each shown text may go to
    // one new text only.
    std::map<QString, QString> texts;
    for (const auto& [name, property] : changes) {
        const NiltFigmaComponentProperty& current = layer.niltFigma->niltFigmaComponentProperties.at(name);
        if (current.type != QLatin1String("TEXT") || property.type != QLatin1String("TEXT")
            || current.value == property.value)
            continue;
        // Keyed by the old text. If two properties both show "Buy", changing both to "Pay" is
        // fine, but "Pay" for one and "Go" for the other is refused, since a layer showing "Buy"
        // could not follow both.
        const auto [mapped, inserted] = texts.try_emplace(current.value, property.value);
        if (!inserted && mapped->second != property.value)
            return refuse(viewModel, PasteError::incompatiblePayload);
    }
    const std::set<QUuid> members = layer.isGroup() ? layerAndDescendantIDs(document, layer.id) : std::set<QUuid>{};
    std::vector<std::pair<qsizetype, QString>> textChanges;
    // Matches are taken from the document before anything changes, so a swap works: with "A" going
    // to "B" and "B" to "A", each layer is mapped once from its old text. The whole text has to
    // match, not a part of it.
    for (qsizetype i = 0; i < qsizetype(document.layers.size()); ++i) {
        const ImageEditorLayer& candidate = document.layers[std::size_t(i)];
        if (candidate.id != layer.id && !members.contains(candidate.id))
            continue;
        // A locked text layer keeps its text and does not stop the paste; the properties
        // themselves still change.
        const std::optional<ImageEditorTextContent> content = candidate.textContent();
        if (!content || document.arePixelsLockedInHierarchy(candidate))
            continue;
        if (const auto mapped = texts.find(content->text); mapped != texts.end())
            textChanges.emplace_back(i, mapped->second);
    }

    // Counts changed properties, not rewritten text layers; the history, the status and the
    // returned value all use this number.
    const int count = int(changes.size());
    // Opened only after the last possible refusal, so no return above leaves an edit begun.
    ImageEditorEdit edit(viewModel);
    applyNiltFigmaComponentPropertyOverrides(edit.document(), changes, *index, textChanges);
    viewModel.preservesRenderedImageCachesForNextDocumentMutation = true;
    edit.commit(L10n::format(QStringLiteral("imageEditor.history.figmaComponentPropertyOverridesPasted"), count),
                L10n::format(QStringLiteral("imageEditor.status.figmaComponentPropertyOverridesPasted"), count));
    return count;
}

PasteResult pasteNiltFigmaComponentPropertyOverrides(ImageEditorViewModel& viewModel, QClipboard* clipboard)
{
    // The clipboard keeps ownership of this data, which is only read during the call.
    return pasteNiltFigmaComponentPropertyOverrides(viewModel, target(clipboard)->mimeData());
}

} // namespace nilt
