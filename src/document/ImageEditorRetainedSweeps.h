#pragma once

// The registry's sweep of what the history let go, a slice at a time: kept
// by the registry (under its lock), not for use elsewhere.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace nilt::ImageEditorRetainedRegistry {

// Drops the entries of `map` that `gone` tells of (it may trim an entry's
// value first), from bucket `*bucket` on, until `*budget` buckets and
// entries are looked at; true once past the last bucket. A bucket's number
// outlives a rehash between slices only as a place to go on from: an entry
// the rehash put behind it waits for the next sweep.
template <typename Map, typename Gone>
bool sweepSlice(Map& map, std::size_t* bucket, std::size_t* budget, const Gone& gone)
{
    std::vector<typename Map::key_type> dropped;
    for (; *bucket < map.bucket_count() && *budget > 0; ++*bucket) {
        --*budget;
        for (auto it = map.begin(*bucket); it != map.end(*bucket); ++it) {
            *budget -= std::min<std::size_t>(*budget, 1);
            if (gone(it->second))
                dropped.push_back(it->first);
        }
    }
    for (const auto& key : dropped)
        map.erase(key);
    return *bucket >= map.bucket_count();
}

// The same for a list of weak handles, from its `*at`-th on.
template <typename T>
bool sweepSlice(std::vector<std::weak_ptr<T>>& list, std::size_t* at, std::size_t* budget)
{
    *at = std::min(*at, list.size());
    const auto first = list.begin() + std::ptrdiff_t(*at);
    const auto last = first + std::ptrdiff_t(std::min(*budget, list.size() - *at));
    *budget -= std::size_t(last - first);
    const auto kept = std::remove_if(first, last, [](const std::weak_ptr<T>& entry) { return entry.expired(); });
    *at += std::size_t(kept - first);
    list.erase(kept, last);
    return *at >= list.size();
}

} // namespace nilt::ImageEditorRetainedRegistry
