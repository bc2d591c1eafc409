#include "platform/FontConfiguration.h"

#include "platform/MemoryHeadroom.h"

#include <fontconfig/fontconfig.h>

#include <QFontDatabase>
#include <QHash>

#include <cstddef>
#include <mutex>
#include <new>

namespace nilt::FontConfiguration {

namespace {

// Every installed face under each of its names, folded to lower case.
struct FaceNames {
    QHash<QString, InstalledFace> postScript;
    QHash<QString, InstalledFace> full;
    QHash<QString, InstalledFace> family;
};

QString stringOf(FcPattern* pattern, const char* object, int index)
{
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, index, &value) != FcResultMatch || !value)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(value));
}

FaceNames readFaceNames()
{
    FaceNames names;
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects =
        FcObjectSetBuild(FC_FAMILY, FC_POSTSCRIPT_NAME, FC_FULLNAME, FC_WEIGHT, FC_SLANT, static_cast<char*>(nullptr));
    FcFontSet* fonts = pattern && objects ? FcFontList(nullptr, pattern, objects) : nullptr;
    if (fonts) {
        for (int i = 0; i < fonts->nfont; ++i) {
            FcPattern* font = fonts->fonts[i];
            InstalledFace face;
            face.family = stringOf(font, FC_FAMILY, 0);
            if (face.family.isEmpty())
                continue;
            int weight = FC_WEIGHT_REGULAR;
            int slant = FC_SLANT_ROMAN;
            FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
            FcPatternGetInteger(font, FC_SLANT, 0, &slant);
            face.isBold = weight >= FC_WEIGHT_BOLD;
            face.isItalic = slant != FC_SLANT_ROMAN;
            // The first face listed under a name keeps it, so a lookup
            // gives the same face every run.
            const auto add = [&](QHash<QString, InstalledFace>& table, const QString& name) {
                if (!name.isEmpty() && !table.contains(name.toCaseFolded()))
                    table.insert(name.toCaseFolded(), face);
            };
            add(names.postScript, stringOf(font, FC_POSTSCRIPT_NAME, 0));
            for (int index = 0; !stringOf(font, FC_FULLNAME, index).isEmpty(); ++index)
                add(names.full, stringOf(font, FC_FULLNAME, index));
            // A family name means that family's own face, not a weight or
            // slant of it.
            for (int index = 0; !stringOf(font, FC_FAMILY, index).isEmpty(); ++index) {
                const QString family = stringOf(font, FC_FAMILY, index);
                names.family.insert(family.toCaseFolded(), InstalledFace{family, false, false});
            }
        }
        FcFontSetDestroy(fonts);
    }
    if (objects)
        FcObjectSetDestroy(objects);
    if (pattern)
        FcPatternDestroy(pattern);
    return names;
}

} // namespace

bool loadNow() { return FcInit() == FcTrue && FcConfigGetCurrent() != nullptr; }

std::optional<InstalledFace> faceNamed(const QString& name)
{
    static std::once_flag once;
    static FaceNames names;
    std::call_once(once, [] {
        requireRoomForALookup();
        names = readFaceNames();
    });
    const QString key = name.trimmed().toCaseFolded();
    if (key.isEmpty())
        return std::nullopt;
    for (const QHash<QString, InstalledFace>* table : {&names.postScript, &names.full, &names.family}) {
        if (const auto found = table->constFind(key); found != table->constEnd())
            return found.value();
    }
    return std::nullopt;
}

void requireRoomForALookup()
{
    // A lookup takes some hundreds of kilobytes, as measured; the margin is
    // many times that.
    constexpr std::size_t lookupBytes = std::size_t(16) << 20;
    if (!MemoryHeadroom::has(lookupBytes))
        throw std::bad_alloc();
}

bool hasFamily(const QString& family)
{
    static std::mutex guard;
    static QHash<QString, bool> answers;
    {
        const std::lock_guard lock(guard);
        if (const auto known = answers.constFind(family); known != answers.constEnd())
            return known.value();
    }
    requireRoomForALookup();
    const bool has = QFontDatabase::hasFamily(family);
    const std::lock_guard lock(guard);
    // Names come from files too: past a few thousand the answers start over
    // rather than grow with every file's fonts.
    if (answers.size() >= 4096)
        answers.clear();
    answers.insert(family, has);
    return has;
}

} // namespace nilt::FontConfiguration
