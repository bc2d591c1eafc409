#pragma once

#include "automation/NiltAutomationCallError.h"
#include "automation/NiltJSONValue.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// What a tool's code answers: its own value, or nothing, in which case the
// registry answers with the state summary built after the tool ran.
using NiltAutomationToolOutcome = NiltAutomationResult<std::optional<NiltJSONValue>>;
using NiltAutomationToolHandler =
    std::function<NiltAutomationToolOutcome(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)>;

// The result forms of a route: a tool's own value, or the state summary
// once the tool has run.
using NiltAutomationOwnResultTool =
    std::function<NiltAutomationResult<NiltJSONValue>(const NiltJSONObject&, ImageEditorViewModel&)>;
using NiltAutomationStateResultTool =
    std::function<NiltAutomationResult<void>(const NiltJSONObject&, ImageEditorViewModel&)>;
NiltAutomationToolHandler ownResultRoute(NiltAutomationOwnResultTool tool);
NiltAutomationToolHandler stateResultRoute(NiltAutomationStateResultTool tool);
// An editor command taking no arguments, run as the menus run it: its own
// status line tells how it went, and what it returns is not read.
NiltAutomationToolHandler commandRoute(std::function<void(ImageEditorViewModel&)> command);

// A tool whose answer waits for work that lands later (a file encoded and
// written off the main thread while a window runs its work in the
// background): it calls `answer` exactly once, before it returns or once
// the work has landed, on the main thread. The server replies then; a
// synchronous call runs the work at once and gets the same answer.
using NiltAutomationAnswer = std::function<void(NiltAutomationResult<NiltJSONValue>)>;
using NiltAutomationDeferredTool =
    std::function<void(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel, NiltAutomationAnswer answer)>;

// Set on the main thread once the client of a call has gone before its
// answer (its connection closed): work whose only product is the answer asks
// it and stops. Null for a call no client can leave (one made in process).
using NiltAutomationClientGone = std::shared_ptr<const std::atomic<bool>>;
// The flag of the call whose deferred tool is being started, while it is:
// a tool that can stop takes it along to its work. Null outside one.
[[nodiscard]] const NiltAutomationClientGone& clientGoneOfTheCallStarting();
class NiltAutomationCallStarting {
public:
    explicit NiltAutomationCallStarting(NiltAutomationClientGone clientGone);
    ~NiltAutomationCallStarting();
    NiltAutomationCallStarting(const NiltAutomationCallStarting&) = delete;
    NiltAutomationCallStarting& operator=(const NiltAutomationCallStarting&) = delete;

private:
    NiltAutomationClientGone previous_;
};

// The code of every tool by its exact name (no case folding, no trimming,
// no aliases).
class NiltAutomationToolRoutes {
public:
    // A name is routed once; a second route for it is a programming error.
    void add(const QString& name, NiltAutomationToolHandler handler);
    // Routed for both kinds of call: find() gives its synchronous form.
    void addDeferred(const QString& name, NiltAutomationDeferredTool tool);
    [[nodiscard]] const NiltAutomationToolHandler* find(const QString& name) const;
    // Only tools added with addDeferred.
    [[nodiscard]] const NiltAutomationDeferredTool* findDeferred(const QString& name) const;
    // In the order the routes were added.
    [[nodiscard]] const std::vector<QString>& names() const { return m_names; }

    // Every route of the editor, built once.
    static const NiltAutomationToolRoutes& all();

private:
    std::unordered_map<QString, NiltAutomationToolHandler> m_handlers;
    std::unordered_map<QString, NiltAutomationDeferredTool> m_deferred;
    std::vector<QString> m_names;
};

// Each group of tools adds its own routes from its own file.
void addServerAndFilterToolRoutes(NiltAutomationToolRoutes& routes); // status, filters, adjustments, smart filters
void addDocumentToolRoutes(NiltAutomationToolRoutes& routes); // document, files, PSD, tools, canvas, export
void addLayerToolRoutes(NiltAutomationToolRoutes& routes); // layer selection, properties, creation, fills
void addLayerStyleToolRoutes(NiltAutomationToolRoutes& routes); // layer styles and their presets, comps, slices
void addLayerInspectionToolRoutes(NiltAutomationToolRoutes& routes); // layer list, bounds, picking, Figma data
void addSelectionAndPaintToolRoutes(NiltAutomationToolRoutes& routes); // selections, clipboard, colours, strokes
void addVectorToolRoutes(NiltAutomationToolRoutes& routes); // shapes, text, masks, paths
void addChannelHistoryAndViewToolRoutes(NiltAutomationToolRoutes& routes); // channels, history, guides, view,
    // brush presets, saved paths
void addComponentAndSpecialPaintToolRoutes(NiltAutomationToolRoutes& routes); // tokens, components, retouching

} // namespace nilt
