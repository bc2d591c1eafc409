#pragma once

#include <QPointer>

#include <algorithm>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// A value held beside each editor rather than in it: never saved, and read
// only by the window service that keeps it. Entries of editors that are gone
// are dropped as met. Users include the view model's header.
template <typename Value>
class ImageEditorSideTable {
public:
    [[nodiscard]] const Value* find(const ImageEditorViewModel& viewModel)
    {
        prune();
        const auto found = std::ranges::find(entries_, &viewModel, &Entry::key);
        return found == entries_.end() ? nullptr : &found->value;
    }

    // The editor's value, made default when it has none yet.
    Value& operator[](const ImageEditorViewModel& viewModel)
    {
        prune();
        auto found = std::ranges::find(entries_, &viewModel, &Entry::key);
        if (found == entries_.end())
            found = entries_.insert(entries_.end(), Entry{&viewModel, Value{}});
        return found->value;
    }

private:
    struct Entry {
        QPointer<const ImageEditorViewModel> viewModel;
        Value value;
        [[nodiscard]] const ImageEditorViewModel* key() const { return viewModel.data(); }
    };

    void prune()
    {
        std::erase_if(entries_, [](const Entry& entry) { return entry.viewModel.isNull(); });
    }

    std::vector<Entry> entries_;
};

} // namespace nilt
