#pragma once

#include <QSize>
#include <QString>
#include <QUrl>
#include <QWidget>

namespace nilt {

// The content of the About window: icon, name, version, summary, the two
// links to the maker's pages, and the rights line with a Done button.
// Everything it shows is read when it is made.
class AboutView : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize contentSize{520, 360};

    explicit AboutView(QWidget* parent = nullptr);

    // The version line's version: the application's version when it has
    // one, else the "unknown version" text.
    static QString versionText();
    static QString versionLine();
    // The rights line for the current year.
    static QString copyrightLine();

    // The build's link addresses.
    static QUrl authorHomepageURL();
    static QUrl productPageURL();
};

} // namespace nilt
