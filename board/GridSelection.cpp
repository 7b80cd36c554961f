/*
 * Builds the chain while the finger moves and hands it over when the finger lifts. TryAdd starts,
 * extends or shortens selectedBlocks, keeps selectedType and currentColor in step with it, and has
 * the line redrawn. update watches for the release and starts HandleFingerRelease. White as
 * currentColor stands for a chain that has no colour of its own yet.
 */
#include "board/BlockKinds.hpp"
#include "board/BoardGates.hpp"
#include "board/GridController.hpp"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

constexpr float evenPointThickness = 0.5f;
constexpr float oddPointThickness = 1.0f;

// The key of a kind's chain colour; a bonus chain has none and keeps the colour it has.
std::string_view colorKey(Block::Type type) {
    // An empty key means that there is no colour to look up; callers test for it before
    // colorNamed, which throws on an unknown key.
    const blockkinds::Row* kind = blockkinds::find(type);
    return kind ? kind->colorKey : std::string_view{};
}

// Looked up by the key as it stands, without making a string of it; a missing colour is a set-up
// fault, as map::at has it.
const engine::Color& colorNamed(const std::map<std::string, engine::Color, std::less<>>& colors,
                                std::string_view key) {
    const auto it = colors.find(key);
    if (it == colors.end())
        throw std::out_of_range("no chain colour named " + std::string(key));
    return it->second;
}

} // namespace

void GridController::update() {
    // A release that came before the track was ready left this flag set; the start is tried again
    // each frame until it succeeds.
    if (runAwaitsTrack_)
        runAwaitsTrack_ = !boardgates::startRunAtFirstWaypoint();
    if (!runtime().input().pointerWentUp() || boardgates::levelIsOver())
        return;
    startRoutine(HandleFingerRelease());
    ResumeBonusIconAnimations();
}

bool GridController::AllSelectedAreBonuses() const {
    // Also true for an empty selection, so callers have to check the size themselves.
    return std::all_of(selectedBlocks.begin(), selectedBlocks.end(),
                       [](const engine::Ref<Block>& block) { return block->type == Block::Bonus; });
}

void GridController::TryAdd(Block& newBlock) {
    const auto found = std::find(selectedBlocks.begin(), selectedBlocks.end(), &newBlock);
    if (found != selectedBlocks.end()) {
        if (selectedBlocks.size() >= 2) {
            // Going back to the last block but one undoes the last step: in a chain A, B, C,
            // touching B drops C, while touching A or C leaves the chain as it is.
            if (selectedBlocks[selectedBlocks.size() - 2] == &newBlock) {
                selectedBlocks.back()->UnmarkSelection();
                selectedBlocks.pop_back();
                // Back to white, so that the next new block looks up the colour of the chain's
                // kind again.
                currentColor = engine::Color::white();
            }
            if (AllSelectedAreBonuses()) {
                // With just bonus blocks left the chain has no kind any more, and the next block
                // may again be of any kind.
                selectedType = Block::Bonus;
                ResumeBonusIconAnimations();
            }
        }
    } else if (selectedBlocks.empty()) {
        selectedBlocks.emplace_back(&newBlock);
        newBlock.MarkAsSelected();
        selectedType = newBlock.type;
        currentColor = engine::Color::white();
        if (const std::string_view key = colorKey(selectedType); !key.empty())
            currentColor = colorNamed(dictColors, key);
        RecolourBonusIcons();
    } else {
        if (const std::string_view key = colorKey(selectedType);
            !key.empty() && currentColor == engine::Color::white())
            currentColor = colorNamed(dictColors, key);
        // Intended: the icons are recoloured before the tests, so also for a block that is refused.
        RecolourBonusIcons();
        const float distance =
            glm::distance(selectedBlocks.back()->transform().position(), newBlock.transform().position());
        // A bonus block joins any chain, and a chain of bonus blocks accepts any kind; otherwise
        // the kinds must match.
        const bool kindFits =
            newBlock.type == selectedType || newBlock.type == Block::Bonus || selectedType == Block::Bonus;
        if (distance < detectionDistance && kindFits) {
            if (selectedType == Block::Bonus) {
                // The first ordinary block gives a bonus chain its kind and colour; from then on
                // other ordinary kinds are refused.
                selectedType = newBlock.type;
                if (const std::string_view key = colorKey(selectedType); !key.empty())
                    currentColor = colorNamed(dictColors, key);
                if (currentColor != engine::Color::white())
                    RecolourBonusIcons();
            }
            selectedBlocks.emplace_back(&newBlock);
            newBlock.MarkAsSelected();
        }
    }
    DrawPointerLine();
}

void GridController::RecolourBonusIcons() {
    for (const engine::Ref<Block>& block : allBlocks) {
        if (!block)
            continue;
        // Switched off for the time of the selection; update turns it on again for bonus blocks
        // when the finger lifts.
        block->setBonusIconAnimation(false);
        if (auto* sprite = block->bonusIcon().get<engine::SpriteRenderer>())
            sprite->color = currentColor;
    }
}

void GridController::ResumeBonusIconAnimations() {
    for (const engine::Ref<Block>& block : allBlocks)
        if (block && block->type == Block::Bonus)
            block->setBonusIconAnimation(true);
}

void GridController::DrawPointerLine() {
    // The line is rebuilt from the whole selection, so a dropped block vanishes from it without
    // further care.
    linePoints_.clear();
    const engine::Vec3 origin = polyline->transform().position();
    for (std::size_t i = 0; i < selectedBlocks.size(); ++i) {
        if (polylineColors2.empty())
            throw engine::SetupError("polylineColors2 needs at least one colour");
        // Blocks beyond the list share its last colour: with 3 colours, the fifth block takes
        // index 2. An empty list is refused above because size() - 1 would wrap round.
        const engine::Color color = polylineColors2[std::min(i, polylineColors2.size() - 1)];
        const float thickness = i % 2 == 0 ? evenPointThickness : oddPointThickness;
        // Points are relative to the line's own position.
        linePoints_.push_back({selectedBlocks[i]->transform().position() - origin, color, thickness});
    }
    polyline->setPoints(linePoints_);
}
