/*
 * Packs glyph bitmaps into square A8 textures. Add pads the size, asks Place for room on the
 * newest page and copies the rows in; earlier pages are not searched again. When the page limit is
 * reached everything is dropped under a new generation, so page pointers and slots must be checked
 * against generation() before use.
 */
#include "engine/ui/GlyphAtlas.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "engine/core/Log.h"

namespace engine::ui {
namespace {
uint64_t NextTextureId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}
// Generations are unique across atlases, so a replaced atlas never looks like the one a text used.
uint64_t NextGeneration() {
    static std::atomic<uint64_t> next{1};
    return next++;
}
constexpr int kPad = 1;  // empty border so that bilinear sampling never bleeds into a neighbour
}  // namespace

GlyphAtlas::GlyphAtlas(int pageSize, int maxPages)
    : pageSize_(std::max(64, pageSize)), maxPages_(std::max(1, maxPages)), generation_(NextGeneration()) {}

void GlyphAtlas::Clear() {
    pages_.clear();
    generation_ = NextGeneration();
}

void GlyphAtlas::NewPage() {
    Page p;
    p.texture = std::make_unique<UiTexture>();
    p.texture->width = pageSize_;
    p.texture->height = pageSize_;
    p.texture->format = PixelFormat::A8;
    p.texture->pixels.assign(static_cast<size_t>(pageSize_) * pageSize_, 0);
    p.texture->id = NextTextureId();
    pages_.push_back(std::move(p));
}

// Fills a shelf left to right, then opens the next below the tallest item so far. On a 64 wide
// page with the cursor at 50 and a shelf 20 high, a 20 wide item moves to x = 0, 20 further down.
bool GlyphAtlas::Place(Page& page, int w, int h, int& x, int& y) {
    if (page.cursorX + w > pageSize_) {  // next shelf
        page.shelfY += page.shelfHeight;
        page.shelfHeight = 0;
        page.cursorX = 0;
    }
    if (page.shelfY + h > pageSize_) return false;
    x = page.cursorX;
    y = page.shelfY;
    page.cursorX += w;
    page.shelfHeight = std::max(page.shelfHeight, h);
    return true;
}

bool GlyphAtlas::Add(int width, int height, const uint8_t* bitmap, int pitch, Slot& out) {
    int w = width + 2 * kPad, h = height + 2 * kPad;
    if (width < 0 || height < 0 || w > pageSize_ || h > pageSize_) return false;
    if (pages_.empty()) NewPage();
    int x = 0, y = 0;
    if (!Place(pages_.back(), w, h, x, y)) {
        if (static_cast<int>(pages_.size()) >= maxPages_) {
            Log::Warning("GlyphAtlas: all pages full, starting over");
            Clear();
        }
        NewPage();
        // Succeeds on an empty page, as the padded size was checked against the page above.
        if (!Place(pages_.back(), w, h, x, y)) return false;
    }
    UiTexture& tex = *pages_.back().texture;
    if (bitmap)
        for (int row = 0; row < height; ++row)
            std::memcpy(&tex.pixels[static_cast<size_t>(y + kPad + row) * pageSize_ + x + kPad],
                        bitmap + static_cast<ptrdiff_t>(row) * pitch, width);
    // Marks the pixels as changed while the texture keeps its id.
    ++tex.version;
    out = Slot{&tex, x + kPad, y + kPad, width, height};
    return true;
}

}  // namespace engine::ui
