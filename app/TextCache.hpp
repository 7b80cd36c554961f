#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace app {

// A line (or lines) of text rendered once into a texture.
struct TextTexture {
    std::uint32_t texture = 0;
    int width = 0;  // pixels
    int height = 0; // pixels
    std::size_t bytes() const {
        return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    }
};

enum class TextStyle : std::uint8_t { Regular, Bold };

// Makes and frees the textures the cache holds (SDL_ttf and GL in the game, a fake in tests).
class TextRasterizer {
public:
    virtual ~TextRasterizer() = default;
    virtual TextTexture render(std::string_view text, int pixelSize, TextStyle style) = 0;
    virtual void release(const TextTexture& texture) = 0;
};

// Text textures keyed by text, pixel size and style, so a label is rendered once and then only
// drawn; colour and opacity are applied when drawing and are not part of the key. When the
// textures pass the byte budget the least recently used ones are freed, but never one used in the
// current frame: its quad may still be waiting in a batch.
class TextCache {
public:
    TextCache(TextRasterizer& rasterizer, std::size_t budgetBytes);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Call once per drawn frame, before the first get().
    void beginFrame() { ++frame_; }
    const TextTexture& get(std::string_view text, int pixelSize, TextStyle style);
    void clear();

    std::size_t count() const { return entries_.size(); }
    std::size_t bytes() const { return bytes_; }
    std::size_t rendered() const { return rendered_; }

private:
    struct Key {
        std::string text;
        int pixelSize;
        TextStyle style;
    };
    struct KeyView {
        std::string_view text;
        int pixelSize;
        TextStyle style;
    };
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(const KeyView& key) const;
        std::size_t operator()(const Key& key) const {
            return (*this)(KeyView{key.text, key.pixelSize, key.style});
        }
    };
    struct Equal {
        using is_transparent = void;
        static KeyView view(const Key& key) { return {key.text, key.pixelSize, key.style}; }
        static KeyView view(const KeyView& key) { return key; }
        template <class A, class B> bool operator()(const A& a, const B& b) const {
            const KeyView x = view(a);
            const KeyView y = view(b);
            return x.pixelSize == y.pixelSize && x.style == y.style && x.text == y.text;
        }
    };
    struct Entry {
        TextTexture texture;
        std::uint64_t lastUsed = 0;
    };

    void evictOverBudget();

    TextRasterizer& rasterizer_;
    std::size_t budgetBytes_;
    std::size_t bytes_ = 0;
    std::size_t rendered_ = 0;
    std::uint64_t frame_ = 0;
    std::unordered_map<Key, Entry, Hash, Equal> entries_;
};

} // namespace app
