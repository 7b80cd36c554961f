/*
 * Turns a string, style and pixel size into a line layout plus atlas glyphs ready to draw,
 * spreading the rasterising over frames. prepare() finds or builds the layout, then looks its
 * glyphs up again, since a page may have been emptied after the layout was made. beginFrame() has
 * to run first each frame: it advances the counter that lastUsed is compared with and renews the
 * raster allowance. Glyph pointers survive later insertions because unordered_map does not move
 * its elements.
 */
#include "app/GlyphCache.hpp"

#include "engine/Utf8.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <functional>

namespace app {

std::size_t GlyphCache::Hash::operator()(const KeyView& key) const {
    std::size_t h = std::hash<std::string_view>{}(key.text);
    // Size and style fold into one integer, so 24 Regular gives 48 and 24 Bold gives 49. settled()
    // passes on this value alone, so texts whose hashes collide share a key in wanted_.
    h ^= std::hash<int>{}(key.pixelSize * 2 + static_cast<int>(key.style)) + 0x9e3779b97f4a7c15ull +
         (h << 6) + (h >> 2);
    return h;
}

GlyphCache::GlyphCache(GlyphRasterizer& rasterizer, AtlasPages& pages, std::size_t layoutBudget)
    : rasterizer_(rasterizer), pages_(pages), layoutBudget_(layoutBudget) {}

void GlyphCache::beginFrame() {
    ++frame_;
    rastersThisFrame_ = 0;
    wanted_.beginFrame(frame_);
    // Glyphs are swept only when emptied() has changed since the last frame. Blank glyphs have a
    // negative page and stay.
    if (pages_.emptied() != pagesEmptied_) {
        pagesEmptied_ = pages_.emptied();
        std::erase_if(glyphs_, [this](const auto& entry) {
            return entry.second.slot.page >= 0 && !pages_.holds(entry.second.slot);
        });
    }
}

namespace {

std::uint64_t glyphKey(TextStyle style, int pixelSize, char32_t codepoint) {
    // Bits 0 to 20 hold the codepoint (the largest, 0x10FFFF, fits in 21), the next 32 the pixel
    // size, and the style sits above them. 'A' at 24 Regular gives 24 * 2097152 + 65 = 50331713.
    return static_cast<std::uint64_t>(codepoint) | static_cast<std::uint64_t>(pixelSize) << 21 |
           static_cast<std::uint64_t>(style) << 53;
}

} // namespace

const Glyph* GlyphCache::glyph(TextStyle style, int pixelSize, char32_t codepoint) {
    const std::uint64_t key = glyphKey(style, pixelSize, codepoint);
    if (auto found = glyphs_.find(key); found != glyphs_.end()) {
        const Glyph& known = found->second;
        if (known.slot.page < 0 || pages_.use(known.slot))
            return &known;
    }
    // Tested after the lookup, so cached glyphs cost none of the allowance. Glyphs made before the
    // limit stay cached, which lets a text with 100 distinct new glyphs get 64 in one frame and
    // the other 36 in the next.
    if (rastersThisFrame_ >= rastersPerFrame)
        return nullptr;
    ++rastersThisFrame_;
    ++rendered_;
    Glyph made{rasterizer_.glyph(style, pixelSize, codepoint, pixels_), {}};
    if (made.image.size.x > 0 && made.image.size.y > 0) {
        const std::optional<AtlasPages::Slot> slot = pages_.add(made.image.size, pixels_);
        if (!slot) {
            spdlog::warn("Every atlas page is in use this frame; a text waits for the next");
            return nullptr;
        }
        made.slot = *slot;
    } else {
        made.image.size = {0, 0};
    }
    // Overwrites in place when the key is still present but its slot could no longer be used.
    return &glyphs_.insert_or_assign(key, made).first->second;
}

bool GlyphCache::settled(const KeyView& key) {
    return wanted_.note(Hash{}(key)).frames >= restFrames;
}

std::pair<const GlyphCache::Key, TextLayout>* GlyphCache::nearLayout(const KeyView& key) {
    // Closest in size, preferring one at least as large (scaling down loses nothing).
    std::pair<const Key, TextLayout>* best = nullptr;
    float bestScore = 0;
    const float wanted = static_cast<float>(key.pixelSize);
    for (auto& entry : layouts_) {
        const float ratio = static_cast<float>(entry.first.pixelSize) / wanted;
        if (ratio < 1 / maximumUpscale || ratio > maximumDownscale || entry.first.style != key.style ||
            entry.first.text != key.text)
            continue;
        // Sizes at or above the wanted one score 1 to 2 and smaller ones 4 to 5.5, so a larger one
        // wins. For a wanted 30, a layout at 40 scores 1.33 and one at 28 scores 5.07.
        const float score = ratio >= 1 ? ratio : 2 * maximumDownscale + 1 / ratio;
        if (!best || score < bestScore) {
            best = &entry;
            bestScore = score;
        }
    }
    return best;
}

TextLayout* GlyphCache::layOut(const KeyView& key) {
    TextLayout made;
    made.lastUsed = frame_;
    const LineMetrics metrics = rasterizer_.line(key.style, key.pixelSize);
    std::size_t lineStart = 0; // of the current line, in made.glyphs
    int lines = 1;
    int pen = 0, left = 0, right = 0;
    char32_t previous = 0;
    // Whatever ink reaches left of a line's first pen shifts the whole line right, so nothing is
    // cut off; the block is as wide as its widest line's ink and advances.
    auto endLine = [&] {
        for (std::size_t i = lineStart; i < made.glyphs.size(); ++i)
            made.glyphs[i].pen.x -= left;
        // For a single glyph with bearing -2, ink 10 wide and advance 9, left is -2 and right is
        // 9, so its pen moves to 2 and the line is 11 wide.
        made.size.x = std::max(made.size.x, right - left);
    };
    for (std::size_t at = 0; at < key.text.size();) {
        const char32_t codepoint = engine::nextCodepoint(key.text, at);
        if (codepoint == U'\r')
            continue;
        if (codepoint == U'\n') {
            endLine();
            lineStart = made.glyphs.size();
            pen = left = right = 0;
            previous = 0;
            ++lines;
            continue;
        }
        const Glyph* g = glyph(key.style, key.pixelSize, codepoint);
        // Nothing has been stored yet, so the half-made layout is dropped and begun again on a
        // later call.
        if (!g)
            return nullptr;
        if (previous)
            pen += rasterizer_.kerning(key.style, key.pixelSize, previous, codepoint);
        if (g->image.size.x > 0) {
            left = std::min(left, pen + g->image.bearing.x);
            right = std::max(right, pen + g->image.bearing.x + g->image.size.x);
        }
        made.glyphs.push_back({codepoint, {pen, (lines - 1) * metrics.skip}});
        pen += g->image.advance;
        right = std::max(right, pen);
        previous = codepoint;
    }
    endLine();
    made.size.y = (lines - 1) * metrics.skip + metrics.height;
    auto inserted =
        layouts_.emplace(Key{std::string(key.text), key.pixelSize, key.style}, std::move(made)).first;
    evictLayouts();
    return &inserted->second;
}

void GlyphCache::evictLayouts() {
    // Layouts used this frame are exempt, which protects the one just inserted and the near one
    // prepare() still points to. The map may therefore stay over budget.
    while (layouts_.size() > layoutBudget_) {
        auto oldest = layouts_.end();
        for (auto it = layouts_.begin(); it != layouts_.end(); ++it)
            if (it->second.lastUsed < frame_ &&
                (oldest == layouts_.end() || it->second.lastUsed < oldest->second.lastUsed))
                oldest = it;
        if (oldest == layouts_.end())
            return;
        layouts_.erase(oldest);
    }
}

std::optional<GlyphCache::Ready> GlyphCache::prepare(std::string_view text, TextStyle style, int pixelSize) {
    if (text.empty() || pixelSize < 1)
        return std::nullopt;
    const KeyView key{text, pixelSize, style};
    int size = pixelSize;
    TextLayout* laid = nullptr;
    if (auto found = layouts_.find(key); found != layouts_.end()) {
        laid = &found->second;
    } else {
        // Settling counts frames whether or not a near size serves meanwhile; a text whose own
        // glyphs cannot all be had this frame is drawn from the near size too.
        auto* near = nearLayout(key);
        if (near)
            near->second.lastUsed = frame_; // kept while the exact one is laid out
        // settled() stands first so that it runs, and notes the frame, even when there is no near
        // layout.
        if (settled(key) || !near)
            laid = layOut(key);
        if (!laid && near) {
            laid = &near->second;
            size = near->first.pixelSize;
        }
    }
    if (!laid)
        return std::nullopt;
    laid->lastUsed = frame_;
    ready_.clear();
    for (const TextLayout::Placed& placed : laid->glyphs) {
        const Glyph* g = glyph(style, size, placed.codepoint);
        if (!g)
            return std::nullopt;
        ready_.push_back(g);
    }
    return Ready{laid, ready_, size};
}

} // namespace app
