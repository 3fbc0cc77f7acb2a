/*
 * Turns one line of text into a straight-alpha picture and lays it over video frames. RenderTitle
 * calls Rasterise at shrinking sizes until the ink fits, centres the coverage in a map as wide as
 * the frame, blurs a copy of it with BoxBlur as a shadow and mixes both into pixels. The result
 * carries its top row and the height of the frame it was made for, and BlendTitle needs both to
 * place it. BlendTitle only reads the title, so one title can serve a whole run of frames at
 * different opacities.
 */
#include "app/timelapse/TimelapseTitle.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/ui/FontLibrary.h"
#include "framework/lang/LangArg.h"
#include "framework/refdata/RefLanguage.h"

namespace timelapse {

namespace {

constexpr int kMinTitleSize = 12;
constexpr int kShadowRadius = 4;

// One pass of a box blur along rows (dx = 1) or columns of a w × h coverage map.
void BoxBlur(std::vector<float>& map, int w, int h, int radius, bool rows) {
    // Results go to a separate line first, because the running sum still has to subtract the
    // unblurred values behind it.
    std::vector<float> line(static_cast<size_t>(rows ? w : h));
    const int n = rows ? w : h, lines = rows ? h : w;
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> float& { return rows ? map[l * w + i] : map[i * w + l]; };
        float sum = 0;
        // Pixels beyond the ends count as zero while the divisor stays 2 * radius + 1, so coverage
        // thins out towards the borders of the map.
        for (int i = -radius; i <= radius; ++i) sum += i >= 0 && i < n ? at(i) : 0.0f;
        for (int i = 0; i < n; ++i) {
            line[i] = sum / static_cast<float>(2 * radius + 1);
            // Moves the window on to centre i + 1: with radius 4 and i = 4, pixel 0 leaves and
            // pixel 9 enters. The cost per pixel is therefore the same for any radius.
            const int out = i - radius, in = i + radius + 1;
            if (out >= 0) sum -= at(out);
            if (in < n) sum += at(in);
        }
        for (int i = 0; i < n; ++i) at(i) = line[i];
    }
}

// Rasterise's result. Columns outside [inkLeft, inkRight) are padding, so callers measure and
// centre by the ink and not by w.
struct Inked {
    std::vector<float> coverage;  // w × h, 0..1
    int w = 0, h = 0;
    int inkLeft = 0, inkRight = 0;  // columns the glyphs cover, [left, right)
};

// The line's glyphs rasterised at `px` into a map with `pad` pixels around the ink.
bool Rasterise(const std::u32string& text, int px, int pad, Inked& out) {
    using namespace engine::ui;
    std::vector<ShapedGlyph> glyphs;
    FontLibrary::Shape(text, static_cast<float>(px), glyphs);
    struct Placed {
        const GlyphImage* img;
        float x;
    };
    std::vector<Placed> placed;
    float pen = 0;
    float minX = std::numeric_limits<float>::max(), maxX = -minX, minY = minX, maxY = -minX;
    for (const ShapedGlyph& g : glyphs) {
        const GlyphImage* img = FontLibrary::Glyph(g.face, g.glyph, px);
        // Glyphs without a picture, such as spaces, leave no ink and only move the pen.
        if (img && img->page && img->width > 0) {
            const float x0 = pen + g.x + img->left, y0 = -(g.y + img->top);  // y down from the baseline
            minX = std::min(minX, x0), maxX = std::max(maxX, x0 + img->width);
            minY = std::min(minY, y0), maxY = std::max(maxY, y0 + img->height);
            placed.push_back({img, x0});
        }
        pen += g.advance;
    }
    if (placed.empty()) return false;
    // Ink above the baseline at least as tall as the font's ascent: titles of any script sit alike.
    minY = std::min(minY, -FontLibrary::Ascent(static_cast<float>(px)));
    maxY = std::max(maxY, FontLibrary::Descent(static_cast<float>(px)));
    const int inkW = static_cast<int>(std::ceil(maxX - minX)),
              inkH = static_cast<int>(std::ceil(maxY - minY));
    // Padding goes on all four sides: ink 100.4 wide with pad 8 gives inkW 101, w 117 and ink
    // columns 8 to 109.
    out.w = inkW + 2 * pad;
    out.h = inkH + 2 * pad;
    out.inkLeft = pad;
    out.inkRight = pad + inkW;
    out.coverage.assign(static_cast<size_t>(out.w) * out.h, 0.0f);
    // k walks `placed` in step with the glyphs, so the condition below must accept the same glyphs
    // as the measuring loop did, or pictures would land at another glyph's position.
    size_t k = 0;
    pen = 0;
    for (const ShapedGlyph& g : glyphs) {
        const GlyphImage* img = FontLibrary::Glyph(g.face, g.glyph, px);
        if (img && img->page && img->width > 0 && k < placed.size()) {
            const UiTexture& page = *img->page;
            // The glyph's corner is stored as a fraction of its page: 0.25 on a page 512 wide is
            // texel 128.
            const int sx = static_cast<int>(std::lround(img->uvMin.x * static_cast<float>(page.width)));
            const int sy = static_cast<int>(std::lround(img->uvMin.y * static_cast<float>(page.height)));
            const int dx = pad + static_cast<int>(std::lround(placed[k].x - minX));
            const int dy = pad + static_cast<int>(std::lround(-(g.y + img->top) - minY));
            const int gw = static_cast<int>(img->width), gh = static_cast<int>(img->height);
            const int bpp = page.format == PixelFormat::A8 ? 1 : 4;
            for (int y = 0; y < gh; ++y)
                for (int x = 0; x < gw; ++x) {
                    const int tx = dx + x, ty = dy + y, px2 = sx + x, py2 = sy + y;
                    if (tx < 0 || ty < 0 || tx >= out.w || ty >= out.h || px2 >= page.width ||
                        py2 >= page.height)
                        continue;
                    // Coverage is the last byte of a pixel: the only one in an A8 page, the fourth
                    // in a four-byte page.
                    const size_t src = (static_cast<size_t>(py2) * page.width + px2) * bpp + (bpp - 1);
                    float& c = out.coverage[static_cast<size_t>(ty) * out.w + tx];
                    // The larger value wins where glyph boxes overlap, so the empty edge of one
                    // letter can't erase its neighbour and the sum can't pass 1.
                    c = std::max(c, page.pixels[src] / 255.0f);
                }
            ++k;
        }
        pen += g.advance;
    }
    return true;
}

}  // namespace

TitleImage RenderTitle(const std::string& text, int frameWidth, int frameHeight) {
    TitleImage title;
    if (text.empty() || frameWidth <= 0 || frameHeight <= 0 || engine::ui::FontLibrary::FaceCount() == 0)
        return title;
    const std::u32string line = engine::ui::DecodeUtf8(text);
    // A frame 360 wide has margins of 25, which leaves 310 for the ink.
    const int margin = std::max(8, frameWidth / 14);
    const int room = frameWidth - 2 * margin;
    // The tallest size that fits the width, scaled with the frame (kTitleSize at 360 wide).
    int px = std::max(kMinTitleSize, kTitleSize * frameWidth / 360);
    Inked ink;
    for (;;) {
        if (!Rasterise(line, px, kShadowRadius * 2, ink)) return title;
        const int inkW = ink.inkRight - ink.inkLeft;
        if (inkW <= room || px <= kMinTitleSize) break;
        // Scales by the overshoot: 34 px with ink 400 wide in a room of 310 gives 26. The new size
        // is measured again, since glyph widths don't scale exactly, and each round is smaller, so
        // the loop ends at kMinTitleSize at the latest.
        px = std::max(kMinTitleSize, std::min(px - 1, px * room / inkW));
    }
    // Wider than the frame even at the smallest size: the middle is kept, the ends faded out below.
    title.fontSize = px;
    const int w = frameWidth;
    const int h = ink.h;
    std::vector<float> cov(static_cast<size_t>(w) * h, 0.0f);
    // Maps ink columns to frame columns. For ink 310 wide in a 360 frame it is 25 - 8 = 17, which
    // puts ink column 8 at 25. It turns negative for a line wider than the frame, and columns that
    // fall outside are dropped.
    const int offset = (w - (ink.inkRight - ink.inkLeft)) / 2 - ink.inkLeft;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < ink.w; ++x) {
            const int tx = x + offset;
            if (tx >= 0 && tx < w)
                cov[static_cast<size_t>(y) * w + tx] = ink.coverage[static_cast<size_t>(y) * ink.w + x];
        }
    // The shadow: the type blurred twice (close to a gaussian), a little below it.
    std::vector<float> shadow = cov;
    // Each round spreads the type by kShadowRadius, so two rounds reach 8 pixels, the padding
    // asked of Rasterise.
    for (int pass = 0; pass < 2; ++pass) {
        BoxBlur(shadow, w, h, kShadowRadius, true);
        BoxBlur(shadow, w, h, kShadowRadius, false);
    }
    // The buffer starts zeroed, so pixels skipped below stay fully transparent.
    title.image = RgbaImage{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
    const int drop = std::max(1, px / 16);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float a = cov[static_cast<size_t>(y) * w + x];
            // The blur thins the type, so it is amplified and then capped at 0.8: 0.3 becomes
            // 0.53, and 0.5 or more becomes 0.8. The first `drop` rows have no shadow row to read.
            const float s = y >= drop
                                ? std::min(1.0f, shadow[static_cast<size_t>(y - drop) * w + x] * 2.2f) * 0.8f
                                : 0.0f;
            // Type over shadow: white on a deep navy.
            const float alpha = a + s * (1.0f - a);
            uint8_t* p = &title.image.rgba[(static_cast<size_t>(y) * w + x) * 4];
            if (alpha <= 0.0f) continue;
            // Dividing by alpha gives the straight colour that BlendTitle multiplies by alpha
            // again. With a = 0.5 and s = 0.8, alpha is 0.9 and red 130.7 / 0.9 = 145. The test
            // above keeps zero alpha out of the division.
            const float r = (255.0f * a + 8.0f * s * (1.0f - a)) / alpha;
            const float g = (255.0f * a + 10.0f * s * (1.0f - a)) / alpha;
            const float b = (255.0f * a + 36.0f * s * (1.0f - a)) / alpha;
            p[0] = static_cast<uint8_t>(std::lround(std::clamp(r, 0.0f, 255.0f)));
            p[1] = static_cast<uint8_t>(std::lround(std::clamp(g, 0.0f, 255.0f)));
            p[2] = static_cast<uint8_t>(std::lround(std::clamp(b, 0.0f, 255.0f)));
            p[3] = static_cast<uint8_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
        }
    // Above the closing bar's band (two bands of h / 24 at the bottom), with a little air.
    const int band = std::max(6, frameHeight / 24);
    // For a frame 640 high the band is 26, so a title 60 high starts at 640 - 52 - 60 - 13 = 515.
    // A frame too low for that puts it at row 0.
    title.top = std::max(0, frameHeight - band * 2 - h - band / 2);
    title.frameHeight = frameHeight;
    return title;
}

// The number is filled in after the lookup, so one text entry serves all worlds and a translation
// may put {0} where its grammar wants it.
std::string WorldTitle(int worldId) {
    return FormatLangText(RefLanguage::GetValue("World {0}"), {LangArg(worldId)});
}

void BlendTitle(RgbaImage& frame, const TitleImage& title, float opacity) {
    if (title.empty() || opacity <= 0.0f) return;
    const RgbaImage& t = title.image;
    // Negative when the frame is narrower than the title; the column test below then cuts both
    // ends.
    const int ox = (frame.width - t.width) / 2;
    // A frame of another height keeps the title's distance from its bottom.
    const int top = title.top + (frame.height - title.frameHeight);
    for (int y = 0; y < t.height; ++y) {
        const int fy = top + y;
        if (fy < 0 || fy >= frame.height) continue;
        for (int x = 0; x < t.width; ++x) {
            const int fx = ox + x;
            if (fx < 0 || fx >= frame.width) continue;
            const uint8_t* s = &t.rgba[(static_cast<size_t>(y) * t.width + x) * 4];
            if (s[3] == 0) continue;
            uint8_t* d = &frame.rgba[(static_cast<size_t>(fy) * frame.width + fx) * 4];
            // The title's own alpha times the opacity: 204 at opacity 0.5 gives 0.4, which takes a
            // frame value of 200 under black to 120. The frame's alpha byte is left as it was.
            const float a = s[3] / 255.0f * std::clamp(opacity, 0.0f, 1.0f);
            for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(std::lround(d[c] + (s[c] - d[c]) * a));
        }
    }
}

}  // namespace timelapse
