#pragma once

#include "document/ImageEditorLayerComp.h"

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace nilt {

// A document's layer comps, in the panel's order: one list shared by every
// copy of the document until one of them writes it. A comp holds a state of
// every layer, so a list of comps of a large document runs to megabytes, and
// the edit's working copy, every undo state and every retained copy of a
// document would each have paid for all of it; a copy now costs a count.
//
// Reading is all the list does unless asked to write: iteration,
// operator[], at(), front(), back() and data() are read-only whatever the
// list's constness. Writing is spelled out: edit() first copies a list
// another document shares, and the reference it gives is good only until
// this list is copied or assigned; push_back() writes through it. Equality
// is of the comps.
//
// A list is never written while another document can see it: a count of one
// means that no other holder, on any thread, shares it.
class ImageEditorLayerComps {
public:
    using List = std::vector<ImageEditorLayerComp>;
    using value_type = ImageEditorLayerComp;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = const ImageEditorLayerComp&;
    using const_reference = const ImageEditorLayerComp&;
    using const_iterator = List::const_iterator;
    using iterator = const_iterator;

    ImageEditorLayerComps() = default;
    // NOLINTNEXTLINE(google-explicit-constructor): set from its comps, as the plain list was
    ImageEditorLayerComps(List comps) { assign(std::move(comps)); }
    ImageEditorLayerComps(std::initializer_list<ImageEditorLayerComp> comps) { assign(List(comps)); }
    ImageEditorLayerComps& operator=(List comps)
    {
        assign(std::move(comps));
        return *this;
    }
    ImageEditorLayerComps& operator=(std::initializer_list<ImageEditorLayerComp> comps)
    {
        assign(List(comps));
        return *this;
    }

    [[nodiscard]] const List& get() const { return comps_ ? *comps_ : empty_(); }
    // NOLINTNEXTLINE(google-explicit-constructor): reads as the list it holds
    operator const List&() const { return get(); }

    [[nodiscard]] const_iterator begin() const { return get().begin(); }
    [[nodiscard]] const_iterator end() const { return get().end(); }
    [[nodiscard]] size_type size() const { return get().size(); }
    [[nodiscard]] bool empty() const { return get().empty(); }
    const ImageEditorLayerComp& operator[](size_type index) const { return get()[index]; }
    [[nodiscard]] const ImageEditorLayerComp& at(size_type index) const { return get().at(index); }
    [[nodiscard]] const ImageEditorLayerComp& front() const { return get().front(); }
    [[nodiscard]] const ImageEditorLayerComp& back() const { return get().back(); }
    // Where the comps are held: two lists sharing them give the same address.
    [[nodiscard]] const ImageEditorLayerComp* data() const { return comps_ ? comps_->data() : nullptr; }

    // The comps to write in place, copied first when another list shares them.
    List& edit()
    {
        if (!comps_)
            comps_ = std::make_shared<List>();
        else if (comps_.use_count() != 1)
            comps_ = std::make_shared<List>(*comps_);
        return *comps_;
    }
    void push_back(ImageEditorLayerComp comp) { edit().push_back(std::move(comp)); }

    friend bool operator==(const ImageEditorLayerComps& a, const ImageEditorLayerComps& b)
    {
        return a.comps_ == b.comps_ || a.get() == b.get();
    }
    friend bool operator==(const ImageEditorLayerComps& a, const List& b) { return a.get() == b; }

private:
    void assign(List comps)
    {
        if (comps.empty())
            comps_.reset();
        else
            comps_ = std::make_shared<List>(std::move(comps));
    }
    static const List& empty_()
    {
        // Never destroyed: documents may be read during static destruction.
        static const List& none = *new List();
        return none;
    }

    std::shared_ptr<List> comps_;
};

} // namespace nilt
