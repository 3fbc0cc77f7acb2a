#pragma once
// ShapeCache: the shaped glyph runs of recently shaped (text, size) pairs, so that a string a screen
// repeats (the same state label on every list row, a window opened again, best fit trying the same
// sizes) goes through HarfBuzz once. Bounded by a budget of glyphs: the least recently used runs go
// first. The runs belong to one font chain: a new generation of the chain (language, fonts) empties it.

#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/ui/FontLibrary.h"

namespace engine::ui {

class ShapeCache {
public:
    // Room for about `glyphBudget` glyphs (a run counts its glyphs plus a small overhead); 0 disables.
    explicit ShapeCache(size_t glyphBudget = 32768) : budget_(glyphBudget) {}
    ShapeCache(const ShapeCache&) = delete;
    ShapeCache& operator=(const ShapeCache&) = delete;

    // The run shaped for `text` at `size` with chain `generation`; null when not held. A hit becomes the
    // most recently used run.
    const std::vector<ShapedGlyph>* Find(uint64_t generation, std::u32string_view text, float size);
    // Keeps a run just shaped (replacing an equal key), evicting older runs past the budget.
    void Put(uint64_t generation, std::u32string_view text, float size, std::vector<ShapedGlyph> run);
    void Clear();
    void SetBudget(size_t glyphBudget);
    size_t budget() const { return budget_; }

    size_t entries() const { return lru_.size(); }
    size_t cost() const { return cost_; }
    uint64_t hits = 0, misses = 0;

private:
    struct Key {
        std::u32string_view text;
        uint32_t sizeBits;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Entry {
        std::u32string text;
        uint32_t sizeBits;
        std::vector<ShapedGlyph> run;
        size_t cost;
    };
    static size_t CostOf(const Entry& e) { return e.run.size() + e.text.size() / 4 + 8; }
    void Adopt(uint64_t generation);
    void Trim();

    size_t budget_;
    size_t cost_ = 0;
    uint64_t generation_ = 0;
    std::list<Entry> lru_;  // most recently used first; keys point into the entries' texts
    std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> index_;
};

}  // namespace engine::ui
