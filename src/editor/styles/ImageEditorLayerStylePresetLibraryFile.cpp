/*
 * Reads and writes preset library files and works out what importing one would add. Decoding gives
 * either all presets in the file or a single error, and planning then sorts those presets into
 * importable, duplicate and over capacity. The plan changes nothing in the existing list: the
 * presets to add are returned in the preview, for the caller to store.
 */
#include "editor/styles/ImageEditorLayerStylePresetLibraryFile.h"

#include "platform/JsonParsing.h"
#include "platform/L10n.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace nilt {

using namespace Qt::StringLiterals;
using Preset = ImageEditorLayerStylePreset;
using LibraryError = ImageEditorLayerStylePresetLibraryError;

QString ImageEditorLayerStylePresetLibraryError::statusText() const
{
    switch (kind) {
    case Kind::fileTooLarge:
        return L10n::string(u"imageEditor.status.layerStylePresetFileTooLarge"_s);
    case Kind::unsupportedFormatVersion:
        return L10n::string(u"imageEditor.status.layerStylePresetUnsupportedVersion"_s);
    case Kind::emptyLibrary:
    case Kind::noMatchingPresets:
        return L10n::string(u"imageEditor.status.layerStylePresetLibraryEmpty"_s);
    // A failure to reach the file shares the general invalid-file text below;
    // localizedDescription() can add the reason.
    case Kind::invalidFile:
    case Kind::fileSystem:
        break;
    }
    return L10n::string(u"imageEditor.status.layerStylePresetFileInvalid"_s);
}

QString ImageEditorLayerStylePresetLibraryError::localizedDescription() const
{
    // Decoding errors carry no reason, so for them this is the status text alone.
    return reason.isEmpty() ? statusText() : statusText() + u" ("_s + reason + u')';
}

qsizetype ImageEditorLayerStylePresetImportPreview::duplicateCount() const
{
    return std::ranges::count(items, ImageEditorLayerStylePresetImportOutcome::duplicate,
                              &ImageEditorLayerStylePresetImportItem::outcome);
}

qsizetype ImageEditorLayerStylePresetImportPreview::capacityCount() const
{
    return std::ranges::count(items, ImageEditorLayerStylePresetImportOutcome::capacity,
                              &ImageEditorLayerStylePresetImportItem::outcome);
}

ImageEditorLayerStylePresetLibraryResult<std::vector<Preset>> decodeLayerStylePresetLibrary(const QByteArray& data)
{
    const auto failure = [](LibraryError::Kind kind) { return std::unexpected(LibraryError{kind, {}}); };
    // The size is checked before parsing, so an oversized file costs no parsing work.
    if (data.size() > ImageEditorLayerStylePresetLibrary::maximumFileSize)
        return failure(LibraryError::Kind::fileTooLarge);
    QJsonParseError parseError;
    const QJsonDocument document = JsonParsing::parse(data, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return failure(LibraryError::Kind::invalidFile);
    const QJsonObject root = document.object();
    const QJsonValue version = root.value(u"formatVersion"_s);
    const QJsonValue list = root.value(u"presets"_s);
    // The version is a whole number; 1.5 is no version at all.
    if (!version.isDouble() || version.toDouble() != std::floor(version.toDouble()) || !list.isArray())
        return failure(LibraryError::Kind::invalidFile);
    std::vector<Preset> presets;
    for (const QJsonValue& element : list.toArray()) {
        auto preset = fromJson<Preset>(element);
        // One unreadable preset rejects the whole file, so an import never works from part of a
        // library.
        if (!preset)
            return failure(LibraryError::Kind::invalidFile);
        presets.push_back(std::move(*preset));
    }
    // The version is compared only after the presets are decoded. A file of another version whose
    // presets can't be read is therefore reported as invalid, not as unsupported.
    if (version.toDouble() != ImageEditorLayerStylePresetLibrary::currentFormatVersion)
        return failure(LibraryError::Kind::unsupportedFormatVersion);
    if (presets.empty())
        return failure(LibraryError::Kind::emptyLibrary);
    return presets;
}

QByteArray encodeLayerStylePresetLibrary(const std::vector<Preset>& presets)
{
    QJsonArray list;
    for (const Preset& preset : presets)
        list.append(toJson(preset));
    // A JSON object keeps its keys sorted, at every level.
    const QJsonObject library{{u"formatVersion"_s, ImageEditorLayerStylePresetLibrary::currentFormatVersion},
                              {u"presets"_s, list}};
    return QJsonDocument(library).toJson(QJsonDocument::Indented);
}

// With two existing presets and a limit of three, a file holding new presets A, A and B gives
// importable, duplicate and capacity.
ImageEditorLayerStylePresetImportPreview planLayerStylePresetImport(const std::vector<Preset>& existing,
                                                                    const std::vector<Preset>& filePresets,
                                                                    std::size_t limit)
{
    ImageEditorLayerStylePresetImportPreview preview;
    // This copy grows with each accepted preset, so later entries are checked against earlier ones
    // from the same file and those count towards the limit.
    std::vector<Preset> working = existing;
    for (std::size_t i = 0; i < filePresets.size(); ++i) {
        // Names and styles are compared after sanitising, so differences it removes, such as
        // spaces around a name, don't hide a duplicate.
        const Preset clean = filePresets[i].sanitized();
        auto outcome = ImageEditorLayerStylePresetImportOutcome::importable;
        // Duplicates are tested before capacity, so a preset already present is still reported as
        // a duplicate when the library is full. Name and style must both match; the same style
        // under another name counts as new.
        if (std::ranges::any_of(working,
                                [&](const Preset& p) { return p.name == clean.name && p.style == clean.style; })) {
            outcome = ImageEditorLayerStylePresetImportOutcome::duplicate;
        } else if (working.size() >= limit) {
            outcome = ImageEditorLayerStylePresetImportOutcome::capacity;
        } else {
            // Ids from a file are never kept: they could clash with ours.
            const Preset planned{QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), clean.name, clean.style};
            working.push_back(planned);
            preview.plannedPresets.push_back(planned);
        }
        // Every preset in the file gets an item with its place in the file and its cleaned name,
        // while plannedPresets holds only the importable ones, so the two lists can't be matched
        // by index.
        preview.items.push_back({int(i), clean.name, outcome});
    }
    return preview;
}

} // namespace nilt
