#pragma once

#include "board/BlockKind.hpp"
#include "engine/Animator.hpp"
#include "engine/Object.hpp"
#include "engine/Render.hpp"
#include "engine/Ui.hpp"

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

class Tile;

// One piece on the board: its kind and face, its multiplier when it is a bonus block, its
// selection look, and its own motion toward the cell it belongs to.
// The kinds come in through BlockKind, so Block::Type and Block::Heart name them as before.
class Block : public engine::Component, public BlockKind {
public:
    Type type = Random;
    engine::Ref<Tile> tile;
    bool isMoving = false;
    bool isDestroyed = false;
    std::uint32_t layerMask = 0;
    engine::Vec3 startPosition{0};
    engine::Vec3 targetPosition{0};
    float moveDuration = 0.2f;
    float timeElapsed = 0;
    float timeWhileInPlace = 0;
    float bonusValue = 0;
    // The face of each kind, at the kind's value, as its row in board/BlockKinds.cpp names it;
    // null for a kind without one.
    std::array<engine::Ref<engine::Object>, kindCount> faces;
    engine::Ref<engine::Object> glowEffect;
    engine::Ref<engine::Object> outlineEffect, outlineEffectCircle;
    engine::Ref<engine::Object> boomEffect;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Text> bonusValueText;
    engine::Ref<engine::Object> selectedIcon;
    engine::Ref<engine::Object> selectedFrame;
    engine::Ref<engine::CanvasGroup> selectedCanvasGroup;

    // Animation states of the block's state machine.
    static constexpr std::string_view SelectedState = "Selected";
    static constexpr std::string_view IdleState = "Idle";
    static constexpr std::string_view DestroyState = "Destroy";
    static constexpr std::string_view ReshuffleState = "Reshuffle";

    Block() = default;
    Block(const Block&) = default;
    std::unique_ptr<engine::Component> clone() const override { return std::make_unique<Block>(*this); }
    void remapRefs(const engine::CloneMap& map) override;

    engine::Ref<engine::Object>& face(Type kind) { return faces[static_cast<std::size_t>(kind)]; }
    const engine::Ref<engine::Object>& face(Type kind) const { return faces[static_cast<std::size_t>(kind)]; }
    // The faces by name, for code that means one kind.
    engine::Ref<engine::Object>& fist() { return face(Fist); }
    const engine::Ref<engine::Object>& fist() const { return face(Fist); }
    engine::Ref<engine::Object>& fistDown() { return face(FistDown); }
    const engine::Ref<engine::Object>& fistDown() const { return face(FistDown); }
    engine::Ref<engine::Object>& heart() { return face(Heart); }
    const engine::Ref<engine::Object>& heart() const { return face(Heart); }
    engine::Ref<engine::Object>& kick() { return face(Kick); }
    const engine::Ref<engine::Object>& kick() const { return face(Kick); }
    engine::Ref<engine::Object>& bonus() { return face(Bonus); }
    const engine::Ref<engine::Object>& bonus() const { return face(Bonus); }

    void SetShape(Type choosenType, int bonusValue);
    void MarkAsSelected();
    void UnmarkSelection();
    void GreyOut();
    void ResetGreyOut();
    void Explode();
    void CheckForMove();
    bool CanMoveDownDiagonally(engine::Vec3 direction, engine::Ref<Tile>& destination);

    // The bonus face's own icon ("Icon/Icon"), which the chain colours and which runs its own
    // looping animation while no chain is being drawn.
    engine::Object& bonusIcon() const;
    void setBonusIconAnimation(bool running) const;

protected:
    // Before the first frame step: the block rests where it was created.
    void start() override;
    // Eases toward the cell (real time) and, once at rest (game time), tries to fall.
    void update() override;

private:
    Type weightedRandomType();
    engine::SpriteRenderer& spriteOf(const engine::Ref<engine::Object>& part) const;
};
