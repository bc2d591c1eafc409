#pragma once

#include "document/figma/NiltFigmaSizeConstraints.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace nilt {

class EditorButtonSurface;
class ImageEditorFigmaSizeConstraintsBlock;
class ImageEditorInspectorElidedLabel;
class ImageEditorView;

// The Figma variables bound to the selected layers, one row per binding
// with a button that copies its variable id, and a button that copies them
// all. Hidden, with its divider, when the selection has no bindings.
class ImageEditorFigmaVariablesSection : public QWidget {
    Q_OBJECT
public:
    explicit ImageEditorFigmaVariablesSection(ImageEditorView& view, QWidget* parent = nullptr);
    void refreshFromViewModel();

private:
    ImageEditorView& view_;
    QWidget* rows_;
    QVBoxLayout* rowsLayout_;
    // The binding ids the rows were built for.
    std::vector<QString> shownIDs_;
};

// The Figma node the selected layer came from: copy and link buttons, its
// node type, component role and id, and its size constraints. Shown while
// the layer has a source id, even an empty one.
class ImageEditorFigmaSourceSection : public QWidget {
    Q_OBJECT
public:
    explicit ImageEditorFigmaSourceSection(ImageEditorView& view, QWidget* parent = nullptr);
    void refreshFromViewModel();

    [[nodiscard]] ImageEditorFigmaSizeConstraintsBlock* sizeConstraints() const { return sizeConstraints_; }
    // How many times the rows read the selected layer's source node so far,
    // for counting what an action costs the panel.
    [[nodiscard]] std::uint64_t readsRun() const { return readsRun_; }

private:
    // What the rows were read from: the selected layer's record, by its
    // serial (frozen, so never written in place), and the size fields'
    // drafts. The header asks after every write of the document, one of
    // another layer or of the selection among them; equal reads show the
    // same rows.
    struct Reads {
        std::optional<std::uint64_t> layerRecord;
        std::map<NiltFigmaSizeConstraintField, QString> drafts;

        friend bool operator==(const Reads&, const Reads&) = default;
    };

    ImageEditorView& view_;
    std::optional<Reads> shown_;
    std::uint64_t readsRun_ = 0;
    EditorButtonSurface* openURL_;
    EditorButtonSurface* copyURL_;
    QLabel* nodeType_;
    QWidget* roleLine_;
    QLabel* role_;
    ImageEditorInspectorElidedLabel* sourceID_;
    ImageEditorFigmaSizeConstraintsBlock* sizeConstraints_;
};

} // namespace nilt
