#pragma once
// GlyphAtlas: coverage (A8) pages that glyph bitmaps are packed into on demand, shelf by shelf. A full
// page opens the next; past the page limit the atlas starts over (every text rebuilds its geometry on
// the next update, seeing the new generation).

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/ui/UiDrawList.h"

namespace engine::ui {

class GlyphAtlas {
public:
    struct Slot {
        const UiTexture* page = nullptr;
        int x = 0, y = 0, width = 0, height = 0;
    };

    explicit GlyphAtlas(int pageSize = 1024, int maxPages = 16);

    // Room for a width × height bitmap (copied row by row, top first, `pitch` bytes per row); false only
    // when the bitmap is larger than a page. May reset the atlas when every page is full.
    bool Add(int width, int height, const uint8_t* bitmap, int pitch, Slot& out);

    // Bumps when the atlas resets; slots from an older generation are gone.
    uint64_t generation() const { return generation_; }
    int pageSize() const { return pageSize_; }
    int pageCount() const { return static_cast<int>(pages_.size()); }
    const UiTexture* page(int i) const { return pages_[i].texture.get(); }
    void Clear();

private:
    struct Page {
        std::unique_ptr<UiTexture> texture;
        int shelfY = 0, shelfHeight = 0, cursorX = 0;
    };
    bool Place(Page& page, int w, int h, int& x, int& y);
    void NewPage();

    int pageSize_;
    int maxPages_;
    uint64_t generation_;
    std::vector<Page> pages_;
};

}  // namespace engine::ui
