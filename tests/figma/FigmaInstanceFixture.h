/*
 * Builds a small document holding a group with component properties and one text layer inside it,
 * and hands it to a view model as the state a test starts from. The constructor and editGroup both
 * change a copy of the document and assign it back whole, so the model goes from one finished
 * document to the next. The ids kept at construction are the link to the layers afterwards: the
 * lookups search the model's present document by id and so show what the last operation left.
 */
#pragma once

#include "support/ViewModelTestSupport.h"

#include "document/ImageEditorTextContent.h"
#include "editor/ImageEditorViewModel.h"

#include <functional>
#include <memory>
#include <stdexcept>

namespace nilt::test {

// An imported component instance: a group carrying component properties
// and their defaults, holding one text layer, selected through the group.
struct FigmaInstanceFixture {
    std::shared_ptr<ImageEditorViewModel> model = makeViewModel(QSizeF(200, 200));
    QUuid groupID;
    QUuid textID;

    FigmaInstanceFixture(const QString& name, const QString& shownText, NiltFigmaComponentProperties properties,
                         NiltFigmaComponentProperties defaults)
    {
        ImageEditorDocument document = model->document.get();
        ImageEditorLayer group = ImageEditorLayer::make(name, QSizeF(100, 40));
        group.kind = ImageEditorLayerKind::Group{};
        group.niltFigma.edit().niltFigmaComponentProperties = std::move(properties);
        group.niltFigma.edit().niltFigmaComponentPropertyDefaults = std::move(defaults);
        ImageEditorLayer text = ImageEditorLayer::make(shownText, QSizeF(30, 12));
        ImageEditorTextContent content;
        content.text = shownText;
        text.kind = ImageEditorLayerKind::Text{content};
        // Membership is this back reference; the group itself holds no list of its children.
        text.groupID = group.id;
        groupID = group.id;
        textID = text.id;
        document.layers.push_back(group);
        document.layers.push_back(text);
        // Both selection fields name the group, so they agree and an operation on the selection
        // starts from the instance, not from its text.
        document.selectedLayerID = group.id;
        document.selectedLayerIDs = {group.id};
        model->document = std::move(document);
    }
    const ImageEditorLayer& layer(const QUuid& id) const
    {
        for (const ImageEditorLayer& l : model->document.get().layers) {
            if (l.id == id)
                return l;
        }
        // An id that no layer has is a mistake in the test, so it ends the test instead of
        // yielding a blank layer.
        throw std::logic_error("no layer");
    }
    QString value(const char* name) const
    {
        return layer(groupID).niltFigma->niltFigmaComponentProperties.at(QString::fromUtf8(name)).value;
    }
    void editGroup(const std::function<void(ImageEditorLayer&)>& change)
    {
        ImageEditorDocument document = model->document.get();
        for (ImageEditorLayer& l : document.layers.editAll()) {
            if (l.id == groupID)
                change(l);
        }
        model->document = std::move(document);
    }
};

} // namespace nilt::test
