/*
 * Turns a JSON snapshot of the level into the plain values a bot decides from.
 * BoardView::fromState reads the cells first, then the reach of a step and the tutorial, and last
 * weighs cells, level and play flag together into awaitsChain. Members are looked up through
 * memberOf, so a missing or mistyped one falls back to a default instead of throwing.
 */
#include "sim/BoardView.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace sim {

using json = nlohmann::ordered_json;

namespace {

bool flag(const json& object, const char* key) {
    const json& value = memberOf(object, key);
    return value.is_boolean() && value.get<bool>();
}

// No range check is made: an index outside the board equals no cell, so a lesson holding one
// admits no chain.
std::optional<int> cellIndex(const json& value) {
    return value.is_number_integer() ? std::optional<int>(value.get<int>()) : std::nullopt;
}

BoardView::Cell readCell(const json& cell) {
    BoardView::Cell read;
    if (!cell.is_object())
        return read;
    const json& type = memberOf(cell, "type");
    const bool hasBlock = type.is_string();
    // A block of an unknown type leaves kind empty but still counts as a block, so the cell isn't
    // taken for one waiting to be filled.
    if (hasBlock)
        read.kind = chainKindNamed(type.get<std::string>());
    const bool hidden = flag(cell, "autoGenerating");
    const bool locked = flag(cell, "isLocked");
    read.touchable = hasBlock && !locked && !hidden;
    // A breakable cell without a block isn't open, so it doesn't keep the board unsettled.
    const bool open = !locked && !hidden && !flag(cell, "isBreakable");
    read.unsettled = (open && !hasBlock) || (hasBlock && flag(cell, "isMoving"));
    return read;
}

std::optional<BoardView::Lesson> readLesson(const json& tutorial) {
    if (!tutorial.is_object() || !flag(tutorial, "isActive"))
        return std::nullopt;
    BoardView::Lesson lesson;
    lesson.start = cellIndex(memberOf(tutorial, "allowedToSelectTile"));
    lesson.end = cellIndex(memberOf(tutorial, "allowedToDeselectTile"));
    const json& count = memberOf(tutorial, "allowedCount");
    // With a count of 0 the lesson accepts nothing, since a chain has at least two blocks.
    lesson.count = count.is_number_integer() ? count.get<int>() : 0;
    return lesson;
}

} // namespace

const json& memberOf(const json& object, const char* key) {
    // Static because callers get a reference to it. A found member is also returned by reference,
    // so the object passed in must outlive the result.
    static const json absent;
    if (!object.is_object())
        return absent;
    const auto at = object.find(key);
    return at == object.end() ? absent : *at;
}

std::optional<ChainKind> chainKindNamed(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, ChainKind>, 5> names{
        {{"Fist", ChainKind::Fist},
         {"FistDown", ChainKind::FistDown},
         {"Heart", ChainKind::Heart},
         {"Kick", ChainKind::Kick},
         {"Bonus", ChainKind::Bonus}}};
    const auto at =
        std::find_if(names.begin(), names.end(), [&](const auto& entry) { return entry.first == name; });
    return at == names.end() ? std::nullopt : std::optional<ChainKind>(at->second);
}

bool isAttackKind(ChainKind kind) {
    return kind == ChainKind::Fist || kind == ChainKind::FistDown || kind == ChainKind::Kick;
}

BoardView BoardView::fromState(const json& state) {
    BoardView view;
    const json& board = memberOf(state, "board");
    if (!board.is_array())
        return view;
    // A malformed cell still gets its default entry; skipping it would shift the flat index of
    // those behind it.
    for (const json& cell : board)
        view.cells.push_back(readCell(cell));
    if (const json& distance = memberOf(state, "detectionDistance"); distance.is_number())
        view.detectionDistance = distance.get<float>();
    view.lesson = readLesson(memberOf(state, "tutorial"));

    const json& level = memberOf(state, "levelController");
    // A snapshot without a level controller counts as over, so no chain is awaited.
    const bool over = !level.is_object() || flag(level, "isGameOver");
    // none_of is true for an empty range, hence the separate test for a board without cells.
    const bool settled = !view.cells.empty() && std::none_of(view.cells.begin(), view.cells.end(),
                                                             [](const Cell& cell) { return cell.unsettled; });
    const bool answered = !flag(state, "playerIsPlaying") || view.lesson;
    view.awaitsChain = !over && settled && answered;
    return view;
}

} // namespace sim
