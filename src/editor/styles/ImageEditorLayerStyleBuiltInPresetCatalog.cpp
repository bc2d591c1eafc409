#include "editor/styles/ImageEditorLayerStyleBuiltInPresetCatalog.h"

#include "document/styles/ImageEditorLayerStyle.h"
#include "platform/L10n.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace nilt::ImageEditorLayerStyleBuiltInPresetCatalog {
namespace {

struct BuiltInStyle {
    QString name;
    ImageEditorProjectLayerStyle style;
};

// Each built-in lists, in the stored form, only the fields it changes from
// the default style. Opened and made again, a built-in is stored as a saved
// preset would be (the shadow's offset following its distance and angle).
std::vector<BuiltInStyle> readBuiltInStyles()
{
    QFile file(QStringLiteral(":/assets/presets/layer-style-built-ins.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonObject defaults = toJson(ImageEditorProjectLayerStyle::make(ImageEditorLayerStyle{}));
    std::vector<BuiltInStyle> styles;
    for (const QJsonValue entry : QJsonDocument::fromJson(file.readAll()).array()) {
        QJsonObject stored = defaults;
        const QJsonObject changes = entry[u"style"].toObject();
        for (auto field = changes.begin(); field != changes.end(); ++field)
            stored.insert(field.key(), field.value());
        const auto opened = fromJson<ImageEditorProjectLayerStyle>(stored);
        if (opened)
            styles.push_back({entry[u"name"].toString(), ImageEditorProjectLayerStyle::make(layerStyle(*opened))});
    }
    return styles;
}

} // namespace

std::vector<ImageEditorLayerStylePreset> presets()
{
    static const std::vector<BuiltInStyle> styles = readBuiltInStyles();
    std::vector<ImageEditorLayerStylePreset> result;
    result.reserve(styles.size());
    for (const BuiltInStyle& builtIn : styles)
        result.push_back({ImageEditorLayerStylePreset::builtInIDPrefix + builtIn.name,
                          L10n::string(QStringLiteral("imageEditor.layerStylePreset.builtIn.") + builtIn.name),
                          builtIn.style});
    return result;
}

} // namespace nilt::ImageEditorLayerStyleBuiltInPresetCatalog
