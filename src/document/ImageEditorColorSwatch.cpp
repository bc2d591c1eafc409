/*
 * Builds the palette once, on the first call of defaults(), and hands out that same list by
 * reference afterwards. Names are looked up at each call instead of being stored with the swatch.
 */
#include "document/ImageEditorColorSwatch.h"

#include "platform/L10n.h"

namespace nilt {

QString ImageEditorColorSwatch::localizedName() const { return L10n::string(nameKey); }

const std::vector<ImageEditorColorSwatch>& ImageEditorColorSwatch::defaults()
{
    static const std::vector<ImageEditorColorSwatch> swatches = [] {
        struct Entry {
            const char* id;
            int red;
            int green;
            int blue;
        };
        const Entry entries[] = {
            {"black", 0, 0, 0},      {"white", 255, 255, 255}, {"gray", 128, 128, 128}, {"red", 255, 0, 0},
            {"orange", 255, 128, 0}, {"yellow", 255, 230, 0},  {"green", 0, 170, 70},   {"cyan", 0, 190, 210},
            {"blue", 0, 92, 255},    {"magenta", 210, 0, 180},
        };
        std::vector<ImageEditorColorSwatch> list;
        for (const Entry& entry : entries) {
            const QString id = QString::fromLatin1(entry.id);
            // The id is also the last part of the name key, so changing one changes which string
            // is looked up. Bytes become fractions: 128 / 255 is about 0.502.
            list.push_back({id,
                            QStringLiteral("imageEditor.swatch.") + id,
                            {entry.red / 255.0, entry.green / 255.0, entry.blue / 255.0, 1}});
        }
        return list;
    }();
    return swatches;
}

} // namespace nilt
