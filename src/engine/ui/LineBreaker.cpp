#include "engine/ui/LineBreaker.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <unicode/utypes.h>

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/ui/FontLibrary.h"

namespace engine::ui {
namespace {

// Paragraphs asked again (best fit tries several sizes of one text, a height is measured before the
// layout is built, a window opens again) reuse their breaks; they do not depend on the size.
constexpr size_t kCacheBudget = 64 * 1024;  // code points held, all entries together

struct IteratorState {
    std::unordered_map<std::u32string, std::vector<uint8_t>> cache;
    size_t cached = 0;
    uint64_t generation = 0;  // of the font chain the cache was filled under
    std::string tag;
    bool made = false;  // tried for `tag` (iterator may still be null: ICU failed)
    std::unique_ptr<icu::BreakIterator> iterator;
    icu::UnicodeString text;
    std::vector<uint32_t> toCodePoint;  // UTF-16 index → code point index
};

IteratorState& State() {
    static IteratorState state;
    return state;
}

icu::BreakIterator* IteratorFor(const std::string& tag) {
    IteratorState& s = State();
    if (s.made && s.tag == tag) return s.iterator.get();
    s.tag = tag;
    s.made = true;
    UErrorCode status = U_ZERO_ERROR;
    // Chinese and Japanese take the strict rules: no line starts with small kana or the prolonged sound
    // mark, as book and screen typesetting in those languages expects.
    std::string icuTag = tag.empty() ? "und" : tag;
    if (tag.starts_with("ja") || tag.starts_with("zh")) icuTag += "-u-lb-strict";
    icu::Locale locale = icu::Locale::forLanguageTag(icuTag, status);
    if (U_FAILURE(status)) locale = icu::Locale::getRoot();
    status = U_ZERO_ERROR;
    s.iterator.reset(icu::BreakIterator::createLineInstance(locale, status));
    if (U_FAILURE(status) || !s.iterator) {
        s.iterator.reset();
        Log::Error(std::string("Text: no line-break iterator (ICU: ") + u_errorName(status) +
                   "); lines break after spaces only");
    }
    return s.iterator.get();
}

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000 || c == 0xA0; }

// Asks ICU (`it`; null: after spaces only).
void Compute(icu::BreakIterator* it, std::u32string_view text, std::vector<uint8_t>& out) {
    out.assign(text.size() + 1, 0);
    if (text.empty()) return;
    if (!it) {
        for (size_t i = 1; i < text.size(); ++i) out[i] = IsSpace(text[i - 1]) && !IsSpace(text[i]);
        out[text.size()] = 1;
        return;
    }
    IteratorState& s = State();
    s.text.remove();
    s.toCodePoint.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // A decoding left-over (a lone surrogate, past U+10FFFF) counts as one replacement character.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
        s.toCodePoint.push_back(static_cast<uint32_t>(i));
        if (c > 0xFFFF) s.toCodePoint.push_back(static_cast<uint32_t>(i));
        s.text.append(static_cast<UChar32>(c));
    }
    s.toCodePoint.push_back(static_cast<uint32_t>(text.size()));
    it->setText(s.text);
    for (int32_t b = it->next(); b != icu::BreakIterator::DONE; b = it->next())
        if (b >= 0 && static_cast<size_t>(b) < s.toCodePoint.size()) out[s.toCodePoint[b]] = 1;
}

}  // namespace

void LineBreaker::Breaks(std::u32string_view text, std::vector<uint8_t>& out) {
    IteratorState& s = State();
    const std::string& tag = FontLibrary::Language();
    // A new language or font chain (a reset of the text engine) starts the cache afresh.
    if (s.tag != tag || !s.made || s.generation != FontLibrary::Generation()) {
        s.cache.clear();
        s.cached = 0;
        s.generation = FontLibrary::Generation();
    }
    icu::BreakIterator* it = IteratorFor(tag);
    const std::u32string key(text);
    if (auto found = s.cache.find(key); found != s.cache.end()) {
        out = found->second;
        return;
    }
    Compute(it, text, out);
    if (text.size() > kCacheBudget / 8) return;  // one huge paragraph would push every other out
    if (s.cached + text.size() > kCacheBudget) {
        s.cache.clear();
        s.cached = 0;
    }
    s.cached += text.size();
    s.cache.emplace(key, out);
}

}  // namespace engine::ui
