/*
 * Holds the shaped runs in a list ordered by recent use, with a hash index whose keys view the
 * texts stored in the list nodes. Find and Put both hand the caller's generation to Adopt first,
 * so even a lookup can empty the cache. Put then measures the new entry and lets Trim evict from
 * the back.
 */
#include "engine/ui/ShapeCache.h"

#include <bit>
#include <functional>

namespace engine::ui {

size_t ShapeCache::KeyHash::operator()(const Key& k) const {
    return std::hash<std::u32string_view>()(k.text) ^
           (static_cast<size_t>(k.sizeBits) * 0x9E3779B97F4A7C15ull);
}

void ShapeCache::Adopt(uint64_t generation) {
    if (generation == generation_) return;
    Clear();
    generation_ = generation;
}

const std::vector<ShapedGlyph>* ShapeCache::Find(uint64_t generation, std::u32string_view text, float size) {
    Adopt(generation);
    auto it = index_.find(Key{text, std::bit_cast<uint32_t>(size)});
    if (it == index_.end()) {
        ++misses;
        return nullptr;
    }
    ++hits;
    // Splicing relinks the node in place, so the index's iterator and the key's view of its text
    // stay valid.
    if (it->second != lru_.begin()) lru_.splice(lru_.begin(), lru_, it->second);
    return &it->second->run;
}

void ShapeCache::Put(uint64_t generation, std::u32string_view text, float size,
                     std::vector<ShapedGlyph> run) {
    Adopt(generation);
    if (budget_ == 0) return;
    uint32_t bits = std::bit_cast<uint32_t>(size);
    if (auto it = index_.find(Key{text, bits}); it != index_.end()) {
        cost_ -= it->second->cost;
        lru_.erase(it->second);
        index_.erase(it);
    }
    lru_.push_front(Entry{std::u32string(text), bits, std::move(run), 0});
    Entry& e = lru_.front();
    // 20 glyphs for 20 characters cost 20 + 20 / 4 + 8 = 33.
    e.cost = CostOf(e);
    cost_ += e.cost;
    index_.emplace(Key{e.text, bits}, lru_.begin());
    Trim();
}

void ShapeCache::Trim() {
    // The run just put stays even when it alone is over the budget: the next one pushes it out.
    while (cost_ > budget_ && lru_.size() > 1) {
        Entry& old = lru_.back();
        // The index entry goes first: its key views the text that pop_back frees.
        index_.erase(Key{old.text, old.sizeBits});
        cost_ -= old.cost;
        lru_.pop_back();
    }
}

void ShapeCache::Clear() {
    index_.clear();
    lru_.clear();
    cost_ = 0;
}

void ShapeCache::SetBudget(size_t glyphBudget) {
    budget_ = glyphBudget;
    if (budget_ == 0)
        Clear();
    else
        Trim();
}

}  // namespace engine::ui
