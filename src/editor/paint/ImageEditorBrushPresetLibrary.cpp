/*
 * Turns preset lists into library files and back, and prepares the presets of such a file for
 * installation. On the way in, readFileData() yields bounded bytes, decodePresets() turns them
 * into presets as stored, selectedPresets() narrows the list, and preparedBrushPresets() makes
 * sanitised custom copies with new ids and free names. The steps share no state; each takes the
 * result of an earlier one as an argument. Failures while reading or selecting come back as error
 * values, which statusMessage() maps to user text.
 */
#include "editor/paint/ImageEditorBrushPresetLibrary.h"

#include "formats/project/ImageEditorProjectFileIO.h"
#include "platform/JsonParsing.h"
#include "platform/L10n.h"
#include "platform/TextRules.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QUrl>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

using Error = ImageEditorBrushPresetLibraryError;
using Library = ImageEditorBrushPresetLibrary;
using Preset = ImageEditorBrushPreset;

QString text(const char* key) { return L10n::string(QString::fromLatin1(key)); }

// Indexes inside 0..<count, ascending and unique, at most `capacity` of them.
std::vector<qint64> keptIndexes(std::vector<qint64> selection, qint64 count, qint64 capacity)
{
    std::erase_if(selection, [count](qint64 index) { return index < 0 || index >= count; });
    // std::unique only drops equal neighbours, so the sort has to come first. With count 5 and
    // capacity 2, {4, 1, 4, -1, 9, 3} becomes {1, 3, 4} and then {1, 3}.
    std::ranges::sort(selection);
    selection.erase(std::unique(selection.begin(), selection.end()), selection.end());
    if (qint64(selection.size()) > std::max<qint64>(capacity, 0))
        selection.resize(std::size_t(std::max<qint64>(capacity, 0)));
    return selection;
}

// Tries the cleaned title, then the title with the plain copy suffix, then with numbered suffixes
// from 2 on, until one is not in `taken`. The comparison is exact, so names that differ only in
// case do not clash.
QString installedName(const QString& title, const QSet<QString>& taken)
{
    const QString base = Preset::sanitizedName(title).value_or(text("imageEditor.brushPreset.untitled"));
    if (!taken.contains(base))
        return base;
    for (qint64 k = 1;; ++k) {
        const QString suffix = k == 1 ? text("imageEditor.brushPreset.copySuffix")
                                      : L10n::format(QStringLiteral("imageEditor.brushPreset.copySuffixIndexed"), k);
        // Shortens the base, not the suffix: a 5-character suffix leaves 75 of the 80 characters.
        // The lower bound of 0 keeps an overlong suffix from giving a negative length.
        const qint64 room = std::max<qint64>(Preset::maximumNameLength - TextRules::characterCount(suffix), 0);
        const QString candidate = TextRules::firstCharacters(base, room) + suffix;
        if (!taken.contains(candidate))
            return candidate;
    }
}

} // namespace

QString statusMessage(ImageEditorBrushPresetLibraryError error)
{
    switch (error) {
    case Error::fileTooLarge:
        return text("imageEditor.status.brushPresetFileTooLarge");
    case Error::unsupportedFormatVersion:
        return text("imageEditor.status.brushPresetUnsupportedVersion");
    case Error::emptyLibrary:
    case Error::noMatchingPresets:
        return text("imageEditor.status.brushPresetLibraryEmpty");
    case Error::invalidPresetSelection:
        return text("imageEditor.status.brushPresetSelectionInvalid");
    // Both share the general text after the switch. Without a default label, the compiler can warn
    // when a new error is not handled here.
    case Error::invalidFile:
    case Error::fileSystem:
        break;
    }
    return text("imageEditor.status.brushPresetFileInvalid");
}

// Writes the presets as they are, unsanitised, with the object's own formatVersion;
// decodePresets() takes only currentFormatVersion.
QByteArray ImageEditorBrushPresetLibrary::encoded() const
{
    QJsonArray list;
    for (const Preset& preset : presets)
        list.append(toJson(preset));
    // QJsonObject keeps its keys sorted, so every level comes out sorted.
    const QJsonObject object{{QStringLiteral("formatVersion"), formatVersion}, {QStringLiteral("presets"), list}};
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

std::expected<QByteArray, Error> ImageEditorBrushPresetLibrary::readFileData(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return std::unexpected(Error::fileSystem);
    if (info.size() > maximumFileSize)
        return std::unexpected(Error::fileTooLarge);
    std::expected<QByteArray, QString> data =
        ImageEditorProjectFileIO::readFile(QUrl::fromLocalFile(path), maximumFileSize);
    if (!data) {
        // The file may have grown between the two looks at it.
        return std::unexpected(QFileInfo(path).size() > maximumFileSize ? Error::fileTooLarge : Error::fileSystem);
    }
    // Checks the bytes actually read; exactly 5,242,880 bytes still pass, as in the checks above.
    if (qint64(data->size()) > maximumFileSize)
        return std::unexpected(Error::fileTooLarge);
    return std::move(*data);
}

std::expected<std::vector<Preset>, Error> ImageEditorBrushPresetLibrary::decodePresets(const QByteArray& data)
{
    // Repeated here because the bytes need not come from readFileData().
    if (qint64(data.size()) > maximumFileSize)
        return std::unexpected(Error::fileTooLarge);
    QJsonParseError parseError;
    const QJsonDocument document = JsonParsing::parse(data, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return std::unexpected(Error::invalidFile);
    const QJsonObject object = document.object();
    const QJsonValue version = object.value(QLatin1String("formatVersion"));
    const QJsonValue list = object.value(QLatin1String("presets"));
    // A version must be a whole number a 64-bit integer holds; 1.5 or "1"
    // is not a version at all.
    const double number = version.toDouble(std::nan(""));
    // 9.0e15 lies just below 2^53, so a whole number that passes is held exactly by the double and
    // converts to qint64 without loss.
    if (!version.isDouble() || !std::isfinite(number) || std::trunc(number) != number || std::abs(number) > 9.0e15
        || !list.isArray())
        return std::unexpected(Error::invalidFile);
    std::vector<Preset> presets;
    const QJsonArray array = list.toArray();
    presets.reserve(std::size_t(array.size()));
    for (const QJsonValue& element : array) {
        std::expected<Preset, QString> preset = fromJson<Preset>(element);
        if (!preset)
            return std::unexpected(Error::invalidFile);
        presets.push_back(std::move(*preset));
    }
    // Compared only after the records are decoded: a file of another version with a record that
    // does not decode is reported as invalidFile, and one with an empty list as
    // unsupportedFormatVersion.
    if (qint64(number) != currentFormatVersion)
        return std::unexpected(Error::unsupportedFormatVersion);
    if (presets.empty())
        return std::unexpected(Error::emptyLibrary);
    return presets;
}

std::expected<std::vector<Preset>, Error>
ImageEditorBrushPresetLibrary::selectedPresets(const std::vector<Preset>& presets,
                                               const std::optional<std::vector<qint64>>& selection)
{
    if (!selection)
        return presets;
    if (selection->empty())
        return std::unexpected(Error::invalidPresetSelection);
    const qint64 count = qint64(presets.size());
    if (std::ranges::any_of(*selection, [count](qint64 index) { return index < 0 || index >= count; }))
        return std::unexpected(Error::invalidPresetSelection);
    std::vector<Preset> chosen;
    // The indexes are known to be in range here, so this only sorts and drops repeats: {2, 0, 2}
    // picks presets 0 and 2.
    for (const qint64 index : keptIndexes(*selection, count, count))
        chosen.push_back(presets[std::size_t(index)]);
    return chosen;
}

std::vector<ImageEditorBrushPresetInstallationPlanItem>
brushPresetInstallationPlan(const std::vector<QString>& titles, const std::vector<qint64>& selection, qint64 capacity,
                            const QSet<QString>& reserved)
{
    QSet<QString> taken = reserved;
    std::vector<ImageEditorBrushPresetInstallationPlanItem> items;
    for (const qint64 index : keptIndexes(selection, qint64(titles.size()), capacity)) {
        const QString& title = titles[std::size_t(index)];
        QString name = installedName(title, taken);
        // Names handed out count as taken for later items: two presets called Ink become Ink and
        // Ink with the copy suffix.
        taken.insert(name);
        items.push_back({.sourceIndex = index, .sourceTitle = title, .installedTitle = std::move(name)});
    }
    return items;
}

std::vector<Preset> preparedBrushPresets(const std::vector<Preset>& presets, qint64 capacity,
                                         const QSet<QString>& reserved)
{
    std::vector<QString> titles;
    std::vector<qint64> all;
    for (const Preset& preset : presets) {
        all.push_back(qint64(titles.size()));
        // Titles line up with `presets` index by index, which lets sourceIndex address `presets`
        // below. Sanitising first gives a nameless preset the untitled text rather than its size
        // label.
        titles.push_back(preset.sanitized().displayName());
    }
    std::vector<Preset> prepared;
    for (const auto& item : brushPresetInstallationPlan(titles, all, capacity, reserved)) {
        prepared.push_back(presets[std::size_t(item.sourceIndex)].customCopy(
            QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), item.installedTitle));
    }
    return prepared;
}

} // namespace nilt
