#include "ui/inspector/ImageEditorInspectorFigmaSections.h"

#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorViewModel.h"
#include "figma/ImageEditorSelectedLayerFigmaQueries.h"
#include "platform/L10n.h"
#include "ui/inspector/ImageEditorInspectorControls.h"
#include "ui/workspace/ImageEditorView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLayoutItem>
#include <QLineEdit>
#include <QVBoxLayout>

namespace nilt {

namespace {

std::optional<NiltFigmaImageFillMetadata> selectedImageFill(const ImageEditorViewModel& viewModel)
{
    const std::optional<ImageEditorLayer> layer = viewModel.document.get().selectedLayer();
    return layer ? layer->niltFigmaImageFill : std::nullopt;
}

} // namespace

ImageEditorInspectorFigmaImageFillSection::ImageEditorInspectorFigmaImageFillSection(ImageEditorView& view,
                                                                                     QWidget* parent)
    : QWidget(parent)
    , view_(view)
    , reference_(new ImageEditorInspectorElidedLabel(this))
    , scaleMode_(makeInspectorCaption(this))
{
    setObjectName(QStringLiteral("image-editor-inspector-figma-image-fill"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(makeInspectorSectionTitle(QStringLiteral("imageEditor.properties.figmaImageFill"), this));
    reference_->setObjectName(QStringLiteral("image-editor-figma-image-fill-reference"));
    column->addWidget(reference_);
    column->addWidget(scaleMode_);
    column->addWidget(makeInspectorSectionDivider(this));
}

bool ImageEditorInspectorFigmaImageFillSection::isShownInInspector() const
{
    return selectedImageFill(view_.viewModel()).has_value();
}

void ImageEditorInspectorFigmaImageFillSection::refreshFromViewModel()
{
    const std::optional<NiltFigmaImageFillMetadata> fill = selectedImageFill(view_.viewModel());
    if (!fill)
        return;
    // Both texts come from the imported file: plain text, and arguments.
    reference_->setFullText(fill->imageReference);
    scaleMode_->setVisible(fill->scaleMode.has_value());
    if (fill->scaleMode)
        scaleMode_->setText(L10n::format(QStringLiteral("imageEditor.properties.figmaImageFillScaleMode"), *fill->scaleMode));
}

ImageEditorInspectorFigmaComponentPropertiesSection::ImageEditorInspectorFigmaComponentPropertiesSection(
    ImageEditorView& view, QWidget* parent)
    : QWidget(parent)
    , view_(view)
    , rows_(new QWidget(this))
    , rowsLayout_(new QVBoxLayout(rows_))
{
    setObjectName(QStringLiteral("image-editor-inspector-figma-component-properties"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(
        makeInspectorSectionTitle(QStringLiteral("imageEditor.properties.figmaComponentProperties"), this));
    rowsLayout_->setContentsMargins(0, 0, 0, 0);
    rowsLayout_->setSpacing(6);
    column->addWidget(rows_);
    column->addWidget(makeInspectorSectionDivider(this));
}

bool ImageEditorInspectorFigmaComponentPropertiesSection::isShownInInspector() const
{
    const bool shown = !selectedLayerNiltFigmaComponentProperties(view_.viewModel()).empty();
    if (!shown) {
        shownLayer_.reset();
        drafts_.clear();
    }
    return shown;
}

QString ImageEditorInspectorFigmaComponentPropertiesSection::propertyText(const QString& name) const
{
    if (const auto draft = drafts_.find(name); draft != drafts_.end())
        return draft->second;
    const NiltFigmaComponentProperties properties = selectedLayerNiltFigmaComponentProperties(view_.viewModel());
    if (const auto property = properties.find(name); property != properties.end())
        return property->second.value;
    return {};
}

void ImageEditorInspectorFigmaComponentPropertiesSection::refreshFromViewModel()
{
    const ImageEditorDocument& document = view_.viewModel().document.get();
    const std::optional<QUuid> layer = document.selectedLayerID;
    if (layer != shownLayer_) {
        // Another layer: its own values, no drafts carried over.
        shownLayer_ = layer;
        drafts_.clear();
    }
    std::map<QString, QString> types;
    for (const auto& [name, property] : selectedLayerNiltFigmaComponentProperties(view_.viewModel()))
        types[name] = property.type;
    if (types != shownTypes_) {
        shownTypes_ = std::move(types);
        rebuildRows();
    }
    for (const auto& [name, field] : fields_) {
        // A field being typed in keeps its text and caret.
        const QString text = propertyText(name);
        if (!field->hasFocus() && field->text() != text)
            field->setText(text);
    }
    for (QLabel* value : rows_->findChildren<QLabel*>(QStringLiteral("image-editor-figma-component-property-value")))
        value->setText(propertyText(value->property("propertyName").toString()));
}

void ImageEditorInspectorFigmaComponentPropertiesSection::rebuildRows()
{
    fields_.clear();
    while (QLayoutItem* item = rowsLayout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const auto& [name, type] : shownTypes_) {
        auto* row = new QWidget(rows_);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        QLabel* title = makeInspectorCaption(row);
        title->setText(name);
        layout->addWidget(title);
        if (type == QLatin1String("TEXT")) {
            auto* field = new QLineEdit(row);
            field->setObjectName(QStringLiteral("image-editor-figma-component-property-text"));
            field->setProperty("propertyName", name);
            connect(field, &QLineEdit::textEdited, this, [this, name](const QString& text) { drafts_[name] = text; });
            fields_[name] = field;
            layout->addWidget(field, 1);
        } else {
            QLabel* value = makeInspectorCaption(row);
            value->setObjectName(QStringLiteral("image-editor-figma-component-property-value"));
            value->setProperty("propertyName", name);
            layout->addWidget(value, 1);
        }
        rowsLayout_->addWidget(row);
    }
}

} // namespace nilt
