#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>

class QMimeData;

namespace nilt {

// One dropped or pasted item that can hand out its data in several types,
// named by MIME type. Loading may report on any thread.
class NiltItemProvider {
public:
    virtual ~NiltItemProvider() = default;
    virtual bool hasItemConformingToTypeIdentifier(const QString& type) const = 0;
    // Reports the data of `type`, or none when the item has none or it
    // could not be read.
    virtual void loadDataRepresentation(const QString& type,
                                        std::function<void(std::optional<QByteArray>)> completion) = 0;
};

// An item over the data of a Qt drop. The data is copied when the provider
// is made, since the drop's QMimeData belongs to the drag and goes away
// with it.
class MimeDataItemProvider final : public NiltItemProvider {
public:
    explicit MimeDataItemProvider(const QMimeData& mimeData);

    bool hasItemConformingToTypeIdentifier(const QString& type) const override;
    void loadDataRepresentation(const QString& type,
                                std::function<void(std::optional<QByteArray>)> completion) override;

    // The MIME formats that carry `type` (RTF travels under several names
    // on this platform), in order of preference.
    static QStringList formatsConformingTo(const QString& type);

private:
    std::optional<QByteArray> dataFor(const QString& type) const;

    std::map<QString, QByteArray> data_;
};

} // namespace nilt
