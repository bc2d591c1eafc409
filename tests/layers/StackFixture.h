/*
 * Moves a stack built by name into a view model's document and reads the outcome back by name. A
 * test fills stack, calls install, runs a command on vm, then compares names, selection, status or
 * history title. The readers look at the live document, so they show the command's effect while
 * stack keeps what was built.
 */
#pragma once

#include "support/ViewModelTestSupport.h"

#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorViewModel.h"
#include "layers/LayerStack.h"
#include "platform/L10n.h"

#include <QStringList>

#include <memory>

namespace nilt::test {

// A view model whose document holds a stack built by name, with the named
// layers selected and the last of them active.
struct StackFixture {
    // Must be declared before vm, which is bound to the object it owns.
    std::shared_ptr<ImageEditorViewModel> viewModel = makeViewModel(QSizeF(4, 4));
    ImageEditorViewModel& vm = *viewModel;
    LayerStack stack;

    // The last name given becomes the active layer; with no names, both the set and the active id
    // are empty.
    void install(const QStringList& selected = {})
    {
        ImageEditorDocument document = vm.document.get();
        document.layers = stack.layers;
        document.selectedLayerIDs = stack.ids(selected);
        document.selectedLayerID = selected.isEmpty() ? std::nullopt : std::optional<QUuid>(stack.id(selected.back()));
        vm.document = std::move(document);
        // A known text lets a test tell whether a command wrote a status.
        vm.workspace.statusText = QStringLiteral("before");
    }
    const ImageEditorDocumentLayers& layers() const { return vm.document.get().layers; }
    const ImageEditorLayer& layer(const QString& name) const { return LayerStack::find(layers(), name); }
    QStringList names() const { return LayerStack::names(layers()); }
    QStringList selectedNames() const { return LayerStack::names(layers(), vm.document.get().selectedLayerIDs); }
    QString activeName() const
    {
        // Without an active layer this gives an empty string.
        const std::optional<ImageEditorLayer> active = vm.document.get().selectedLayer();
        return active ? active->name : QString();
    }
    QString status() const { return vm.workspace.statusText.get(); }
    QString readyStatus() const
    {
        return L10n::format(QStringLiteral("imageEditor.status.ready"), vm.canvasSizeText(), vm.zoomPercentText());
    }
    // Needs at least one history entry, since back() on an empty list is undefined.
    QString lastHistoryTitle() const { return vm.document.get().history.back().title; }
    static QString text(const char* key) { return L10n::string(QString::fromLatin1(key)); }
};

} // namespace nilt::test
