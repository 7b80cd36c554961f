/*
 * A lookup either stamps the entry it finds with the current frame, or renders the text, adds its
 * bytes to the total and then evicts down to the budget. The frame counter drives eviction, so
 * entries age only as beginFrame() is called.
 */
#include "app/TextCache.hpp"

#include <functional>

namespace app {

// Size and style share one number without clashing: 20 regular gives 40, 20 bold 41, 21 regular
// 42.
std::size_t TextCache::Hash::operator()(const KeyView& key) const {
    std::size_t h = std::hash<std::string_view>{}(key.text);
    h ^= std::hash<int>{}(key.pixelSize * 2 + static_cast<int>(key.style)) + 0x9e3779b97f4a7c15ull +
         (h << 6) + (h >> 2);
    return h;
}

TextCache::TextCache(TextRasterizer& rasterizer, std::size_t budgetBytes)
    : rasterizer_(rasterizer), budgetBytes_(budgetBytes) {}

TextCache::~TextCache() {
    clear();
}

const TextTexture& TextCache::get(std::string_view text, int pixelSize, TextStyle style) {
    if (auto found = entries_.find(KeyView{text, pixelSize, style}); found != entries_.end()) {
        found->second.lastUsed = frame_;
        return found->second.texture;
    }
    Entry entry{rasterizer_.render(text, pixelSize, style), frame_};
    ++rendered_;
    bytes_ += entry.texture.bytes();
    auto [inserted, isNew] = entries_.emplace(Key{std::string(text), pixelSize, style}, entry);
    // The new entry carries the current frame, so this cannot evict it, and erasing others leaves
    // `inserted` valid.
    evictOverBudget();
    return inserted->second.texture;
}

void TextCache::evictOverBudget() {
    while (bytes_ > budgetBytes_) {
        auto oldest = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->second.lastUsed < frame_ &&
                (oldest == entries_.end() || it->second.lastUsed < oldest->second.lastUsed))
                oldest = it;
        // Everything left was used this frame, so the total stays over budget until a later miss
        // evicts again.
        if (oldest == entries_.end())
            return;
        bytes_ -= oldest->second.texture.bytes();
        rasterizer_.release(oldest->second.texture);
        entries_.erase(oldest);
    }
}

void TextCache::clear() {
    for (auto& [key, entry] : entries_)
        rasterizer_.release(entry.texture);
    entries_.clear();
    bytes_ = 0;
}

} // namespace app
