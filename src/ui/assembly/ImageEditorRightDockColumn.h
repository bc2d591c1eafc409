#pragma once

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <vector>

class QScrollArea;

namespace nilt {

class EditorDockDisclosure;
class ImageEditorLayersPanel;
class ImageEditorHistoryPanel;
class ImageEditorHotspotPanel;
class ImageEditorSlicePanel;
class ImageEditorNavigatorPanel;
class ImageEditorPropertiesInspector;
struct ImageEditorPropertiesReveal;
class ImageEditorQuickFilterPanel;
class ImageEditorView;

// The sections of the right dock, top to bottom: layers and channels,
// navigator, history, filters, properties, hotspots and slices. Each shows
// while its panel is shown (filters with properties) and opens and closes
// through the window's dock expansion flags.
class ImageEditorRightDockColumn : public QWidget {
    Q_OBJECT
public:
    enum class Section { layers, navigator, history, filters, properties, hotspots, slices };

    // Made with its panels unread: the first refresh reads the view model
    // into those that show, once.
    explicit ImageEditorRightDockColumn(ImageEditorView& editorView, QWidget* parent = nullptr);

    // Shows the sections of the visible panels, opened as the flags say, and
    // opens the Properties section at the part a command asked for.
    void refresh();
    [[nodiscard]] EditorDockDisclosure* section(Section section) const;
    // Where a panel puts its content.
    [[nodiscard]] QWidget* sectionContent(Section section) const;
    [[nodiscard]] ImageEditorLayersPanel* layersPanel() const { return layersPanel_; }
    [[nodiscard]] ImageEditorPropertiesInspector* propertiesInspector() const { return propertiesInspector_; }
    [[nodiscard]] ImageEditorNavigatorPanel* navigatorPanel() const { return navigatorPanel_; }
    [[nodiscard]] ImageEditorHistoryPanel* historyPanel() const { return historyPanel_; }
    [[nodiscard]] ImageEditorQuickFilterPanel* quickFilterPanel() const { return quickFilterPanel_; }
    [[nodiscard]] ImageEditorHotspotPanel* hotspotPanel() const { return hotspotPanel_; }
    [[nodiscard]] ImageEditorSlicePanel* slicePanel() const { return slicePanel_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void makeNavigatorPanel();
    void makeShownPanels();
    void revealProperties(const ImageEditorPropertiesReveal& reveal);
    void revealFilters();
    // The dock's scroll area that holds the column.
    [[nodiscard]] QScrollArea* dockScroll() const;
    // Scrolls the dock to `first`, the rows down to `last` with it where
    // they fit, and keeps it there as the dock settles, until the user
    // scrolls, clicks or types. Every part a command opens comes into view
    // through it.
    void bringIntoView(QWidget* first, QWidget* last);
    void keepRevealedInView();
    void releaseReveal();

    ImageEditorView& editorView_;
    std::int64_t revealSerial_ = 0;
    std::int64_t filterRequest_ = 0;
    QPointer<QWidget> revealedFirst_;
    QPointer<QWidget> revealedLast_;
    bool isHoldingReveal_ = false;
    bool isFollowingDockLayout_ = false;
    std::vector<EditorDockDisclosure*> sections_;
    // The properties inspector of the properties section.
    ImageEditorPropertiesInspector* propertiesInspector_ = nullptr;
    // The tabbed layers panel of the layers section.
    ImageEditorLayersPanel* layersPanel_ = nullptr;
    // Dock panels' sections, each made when its section first shows open.
    ImageEditorNavigatorPanel* navigatorPanel_ = nullptr;
    ImageEditorHistoryPanel* historyPanel_ = nullptr;
    ImageEditorQuickFilterPanel* quickFilterPanel_ = nullptr;
    QWidget* quickFilterScroll_ = nullptr;
    ImageEditorHotspotPanel* hotspotPanel_ = nullptr;
    ImageEditorSlicePanel* slicePanel_ = nullptr;
};

} // namespace nilt
