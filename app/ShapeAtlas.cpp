#include "app/ShapeAtlas.hpp"

#include "app/SpriteBatch.hpp"

#include <SDL_image.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace app {

namespace {

constexpr int padding = 1; // a clear texel around each picture, so filtering never reaches a neighbour

} // namespace

glm::ivec2 ShapeAtlas::quantise(glm::vec2 pixels) {
    auto side = [](float wanted) {
        const int exact = std::max(1, static_cast<int>(std::ceil(wanted - 0.01f)));
        const int step = std::max(1, (exact + 15) / 16);
        return (exact + step - 1) / step * step;
    };
    return {side(pixels.x), side(pixels.y)};
}

ShapeAtlas::~ShapeAtlas() {
    for (Page& page : pages_)
        glDeleteTextures(1, &page.texture);
}

glm::ivec2 ShapeAtlas::exactSize(glm::vec2 pixels) {
    return {std::max(1, static_cast<int>(std::ceil(pixels.x - 0.01f))),
            std::max(1, static_cast<int>(std::ceil(pixels.y - 0.01f)))};
}

void ShapeAtlas::beginFrame() {
    ++frame_;
    rendersThisFrame_ = 0;
    std::erase_if(wanted_, [this](const Wanted& w) { return w.lastFrame + 1 < frame_; });
}

const ShapeAtlas::Entry* ShapeAtlas::lookup(const Key& key) {
    auto found = entries_.find(key);
    if (found == entries_.end())
        return nullptr;
    pages_[static_cast<std::size_t>(found->second.page)].lastUsed = frame_;
    return &found->second;
}

const ShapeAtlas::Entry* ShapeAtlas::renderEntry(SpriteBatch& batch, const Key& key, bool atRest) {
    if (rendersThisFrame_ >= rendersPerFrame)
        return nullptr;
    ++rendersThisFrame_;
    batch.flush();
    const Entry entry = render(key, atRest);
    batch.reapply();
    if (entry.page < 0)
        return nullptr;
    auto inserted = entries_.emplace(key, entry).first;
    pages_[static_cast<std::size_t>(entry.page)].lastUsed = frame_;
    return &inserted->second;
}

bool ShapeAtlas::settled(const Key& key) {
    for (Wanted& w : wanted_)
        if (w.key == key) {
            if (w.lastFrame + 1 == frame_)
                ++w.frames;
            else if (w.lastFrame != frame_)
                w.frames = 1;
            w.lastFrame = frame_;
            return w.frames >= restFrames;
        }
    wanted_.push_back({key, frame_, 1});
    // A shape seen for the first time has no size history to be on the move from: most first
    // appear where they stay (a board being laid out), and one rendering then serves.
    const bool firstOfItsShape = std::none_of(
        entries_.begin(), entries_.end(), [&](const auto& entry) { return entry.first.shape == key.shape; });
    return firstOfItsShape || restFrames <= 1;
}

ShapeAtlas::Lookup ShapeAtlas::find(SpriteBatch& batch, const art::Shape& shape, glm::vec2 pixels,
                                    bool atRest) {
    const glm::ivec2 exact = exactSize(pixels);
    const Key exactKey{&shape, exact.x, exact.y};
    if (atRest) {
        if (const Entry* e = lookup(exactKey))
            return {e->picture, true};
        if (settled(exactKey))
            if (const Entry* e = renderEntry(batch, exactKey, true))
                return {e->picture, true};
    }
    const glm::ivec2 rounded = quantise(pixels);
    const Key roundedKey{&shape, rounded.x, rounded.y};
    const Entry* e = lookup(roundedKey);
    // On the move (a block shrinking away, a glow swelling), a picture of the same shape at a
    // nearby size, scaled, looks the same and saves rendering a new one for every size it passes.
    if (!e)
        e = nearPicture(shape, exact);
    if (!e)
        e = renderEntry(batch, roundedKey, false);
    if (!e)
        return {{0, {}, {}, {}}, false};
    return {e->picture, glm::ivec2(e->picture.size) == exact};
}

const ShapeAtlas::Entry* ShapeAtlas::nearPicture(const art::Shape& shape, glm::ivec2 wanted) {
    // Closest in size, preferring one at least as large (scaling down loses nothing).
    const Entry* best = nullptr;
    float bestScore = 0;
    for (const auto& [key, entry] : entries_) {
        if (key.shape != &shape)
            continue;
        const float ratio = std::min(static_cast<float>(key.width) / static_cast<float>(wanted.x),
                                     static_cast<float>(key.height) / static_cast<float>(wanted.y));
        const float most = std::max(static_cast<float>(key.width) / static_cast<float>(wanted.x),
                                    static_cast<float>(key.height) / static_cast<float>(wanted.y));
        if (ratio < 1 / maximumUpscale || most > maximumDownscale)
            continue;
        const float score = ratio >= 1 ? most : 2 * maximumDownscale + 1 / ratio;
        if (!best || score < bestScore) {
            best = &entry;
            bestScore = score;
        }
    }
    if (best)
        pages_[static_cast<std::size_t>(best->page)].lastUsed = frame_;
    return best;
}

ShapeAtlas::Place ShapeAtlas::placeFor(glm::ivec2 size) {
    for (std::size_t i = 0; i < pages_.size(); ++i)
        if (auto corner = pages_[i].packer.insert(size))
            return {static_cast<int>(i), *corner};
    if (pages_.size() < pageCount) {
        Page& page = pages_.emplace_back();
        glGenTextures(1, &page.texture);
        glBindTexture(GL_TEXTURE_2D, page.texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pageSide, pageSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        if (auto corner = page.packer.insert(size))
            return {static_cast<int>(pages_.size() - 1), *corner};
        return {-1, {}};
    }
    auto oldest = pages_.end();
    for (auto it = pages_.begin(); it != pages_.end(); ++it)
        if (it->lastUsed < frame_ && (oldest == pages_.end() || it->lastUsed < oldest->lastUsed))
            oldest = it;
    if (oldest == pages_.end())
        return {-1, {}};
    const int index = static_cast<int>(oldest - pages_.begin());
    std::erase_if(entries_, [index](const auto& entry) { return entry.second.page == index; });
    oldest->packer.clear();
    if (auto corner = oldest->packer.insert(size))
        return {index, *corner};
    return {-1, {}};
}

ShapeAtlas::Entry ShapeAtlas::render(const Key& key, bool atRest) {
    const glm::ivec2 size{key.width, key.height};
    const glm::ivec2 padded = size + 2 * padding;
    const Place place = placeFor(padded);
    if (place.page < 0) {
        spdlog::warn("Every picture page is in use this frame; a {}x{} shape waits for the next", size.x,
                     size.y);
        return {-1, {}};
    }
    if (!key.shape->rasterise(size, pixels_)) {
        if (std::find(refused_.begin(), refused_.end(), key.shape) == refused_.end()) {
            refused_.push_back(key.shape);
            spdlog::warn("An SVG picture could not be rasterised ({}); showing a placeholder",
                         IMG_GetError());
        }
        art::placeholderShape().rasterise(size, pixels_);
    }
    padded_.assign(static_cast<std::size_t>(padded.x * padded.y * 4), 0);
    const std::size_t rowBytes = static_cast<std::size_t>(size.x * 4);
    for (int row = 0; row < size.y; ++row)
        std::copy_n(pixels_.begin() + static_cast<std::ptrdiff_t>(row * size.x * 4), rowBytes,
                    padded_.begin() +
                        static_cast<std::ptrdiff_t>(((row + padding) * padded.x + padding) * 4));
    const Page& page = pages_[static_cast<std::size_t>(place.page)];
    glBindTexture(GL_TEXTURE_2D, page.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, place.corner.x, place.corner.y, padded.x, padded.y, GL_RGBA,
                    GL_UNSIGNED_BYTE, padded_.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    ++rendered_;
    const glm::ivec2 inner = place.corner + padding;
    const float side = static_cast<float>(pageSide);
    Picture picture{page.texture, glm::vec2(inner) / side, glm::vec2(inner + size) / side, size, {}};
    // A picture on the move is drawn filtered, so texels at the rim of its opaque part blend with
    // their neighbours: it hides nothing under it, and counts as shown over its whole square.
    if (atRest) {
        picture.coverage = measureCoverage(pixels_, size);
    } else {
        picture.coverage.usedMin = {0, 0};
        picture.coverage.usedMax = {1, 1};
    }
    return {place.page, picture};
}

} // namespace app
