#include "app/ShapeAtlas.hpp"

#include "app/SpriteBatch.hpp"

#include <SDL_image.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace app {

glm::ivec2 ShapeAtlas::quantise(glm::vec2 pixels) {
    auto side = [](float wanted) {
        const int exact = std::max(1, static_cast<int>(std::ceil(wanted - 0.01f)));
        const int step = std::max(1, (exact + 15) / 16);
        return (exact + step - 1) / step * step;
    };
    return {side(pixels.x), side(pixels.y)};
}

glm::ivec2 ShapeAtlas::exactSize(glm::vec2 pixels) {
    return {std::max(1, static_cast<int>(std::ceil(pixels.x - 0.01f))),
            std::max(1, static_cast<int>(std::ceil(pixels.y - 0.01f)))};
}

void ShapeAtlas::beginFrame() {
    ++frame_;
    rendersThisFrame_ = 0;
    if (pages_.emptied() != pagesEmptied_) {
        pagesEmptied_ = pages_.emptied();
        std::erase_if(entries_, [this](const auto& entry) { return !pages_.holds(entry.second.slot); });
    }
    wanted_.beginFrame(frame_);
}

const ShapeAtlas::Entry* ShapeAtlas::lookup(const Key& key) {
    auto found = entries_.find(key);
    if (found == entries_.end())
        return nullptr;
    if (!pages_.use(found->second.slot)) {
        entries_.erase(found);
        return nullptr;
    }
    return &found->second;
}

const ShapeAtlas::Entry* ShapeAtlas::renderEntry(SpriteBatch& batch, const Key& key, bool atRest) {
    if (rendersThisFrame_ >= rendersPerFrame)
        return nullptr;
    ++rendersThisFrame_;
    batch.flush();
    const std::optional<Entry> entry = render(key, atRest);
    batch.reapply();
    if (!entry)
        return nullptr;
    return &entries_.insert_or_assign(key, *entry).first->second;
}

bool ShapeAtlas::settled(const Key& key) {
    const FramesRunning<Key>::Count count = wanted_.note(key);
    if (!count.isNew)
        return count.frames >= restFrames;
    // A shape seen for the first time has no size history to be on the move from: most first
    // appear where they stay (a board being laid out), and one rendering then serves.
    const bool firstOfItsShape = std::none_of(
        entries_.begin(), entries_.end(), [&](const auto& entry) { return entry.first.shape == key.shape; });
    return firstOfItsShape || count.frames >= restFrames;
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

std::optional<ShapeAtlas::NearScore> ShapeAtlas::nearScore(glm::ivec2 have, glm::ivec2 wanted) {
    const glm::vec2 scale = glm::vec2(have) / glm::vec2(wanted);
    const float least = std::min(scale.x, scale.y);
    const float most = std::max(scale.x, scale.y);
    if (least < 1 / maximumUpscale || most > maximumDownscale)
        return std::nullopt;
    return NearScore{least >= 1 ? most : 2 * maximumDownscale + 1 / least, most / least, have.x, have.y};
}

const ShapeAtlas::Entry* ShapeAtlas::nearPicture(const art::Shape& shape, glm::ivec2 wanted) {
    const Entry* best = nullptr;
    NearScore bestScore{};
    for (const auto& [key, entry] : entries_) {
        if (key.shape != &shape || !pages_.holds(entry.slot))
            continue;
        const std::optional<NearScore> score = nearScore({key.width, key.height}, wanted);
        if (score && (!best || *score < bestScore)) {
            best = &entry;
            bestScore = *score;
        }
    }
    if (best)
        pages_.use(best->slot);
    return best;
}

std::optional<ShapeAtlas::Entry> ShapeAtlas::render(const Key& key, bool atRest) {
    const glm::ivec2 size{key.width, key.height};
    if (!key.shape->rasterise(size, pixels_)) {
        if (std::find(refused_.begin(), refused_.end(), key.shape) == refused_.end()) {
            refused_.push_back(key.shape);
            spdlog::warn("An SVG picture could not be rasterised ({}); showing a placeholder",
                         IMG_GetError());
        }
        art::placeholderShape().rasterise(size, pixels_);
    }
    const std::optional<AtlasPages::Slot> slot = pages_.add(size, pixels_);
    if (!slot) {
        spdlog::warn("Every atlas page is in use this frame; a {}x{} shape waits for the next", size.x,
                     size.y);
        return std::nullopt;
    }
    ++rendered_;
    Picture picture{slot->texture, slot->uvMin, slot->uvMax, size, {}};
    // A picture on the move is drawn filtered, so texels at the rim of its opaque part blend with
    // their neighbours: it hides nothing under it, and counts as shown over its whole square.
    if (atRest) {
        picture.coverage = measureCoverage(pixels_, size);
    } else {
        picture.coverage.usedMin = {0, 0};
        picture.coverage.usedMax = {1, 1};
    }
    return Entry{*slot, picture};
}

} // namespace app
