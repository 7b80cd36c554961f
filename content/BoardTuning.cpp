/*
 * Turns the board's JSON files into a BoardTuning. Reading starts from the struct's defaults and
 * replaces a value only when the file holds a usable one, so a bad entry costs that entry alone
 * and reading goes on, with complaints gathered in problems. readBoardTuning reads the board file
 * first and then lays one level's block weights over it. checkBoardTuning sends every level's
 * weights through the same readers and keeps only the complaints.
 */
#include "content/BoardTuning.hpp"

#include "board/BlockKinds.hpp"
#include "content/JsonData.hpp"
#include "content/LevelFiles.hpp"
#include "content/TuningFields.hpp"

namespace content {

namespace {

constexpr std::string_view boardFile = "tuning/board.json";
constexpr std::string_view weightsFile = "tuning/level_weights.json";

using nlohmann::json;

// A missing section is accepted silently, while one of the wrong type is reported; both give an
// empty object, so callers read on and keep their defaults. The result may refer into parent,
// which has to outlive it.
const json& section(const TuningFields& fields, const json& parent, std::string_view key) {
    // Static because a reference to it is returned.
    static const json empty = json::object();
    auto it = parent.find(key);
    if (it == parent.end())
        return empty;
    if (!it->is_object()) {
        fields.report(key, "expected an object");
        return empty;
    }
    return *it;
}

// "camera.centerX"; a top-level value is named by its key alone.
std::string dotted(std::string_view where, std::string_view key) {
    return where.empty() ? std::string(key) : std::string(where) + "." + std::string(key);
}

void readNumber(const TuningFields& fields, const json& object, std::string_view where, std::string_view key,
                float& out, Range range = ranges::any) {
    // Tests whether there is a value, not what it is, so a 0 in the file is stored too. Without a
    // value, out keeps what it had.
    if (auto value = fields.number(object, key, range, dotted(where, key)))
        out = *value;
}

// The coordinates are read separately: a point that gives only x keeps its former y.
void readPoint(const TuningFields& fields, const json& parent, std::string_view key, engine::Vec2& out) {
    const json& point = section(fields, parent, key);
    readNumber(fields, point, key, "x", out.x);
    readNumber(fields, point, key, "y", out.y);
}

void readColor(const TuningFields& fields, const json& object, std::string_view where, std::string_view key,
               engine::Color& out) {
    if (object.contains(key))
        if (auto value = fields.color(object, key, dotted(where, key)))
            out = *value;
}

// Reads the weights of the kinds drawn at random from one entry, in their draw order; a level's
// weights must let at least one kind be drawn.
void readWeights(const TuningFields& fields, const json& entry, std::string_view where, BoardTuning& tuning) {
    // Works on a copy, so a refused entry leaves none of its weights behind in the tuning.
    blockkinds::KindWeights weights = tuning.weights;
    bool anyDrawn = false;
    for (const BlockKind::Type kind : blockkinds::drawnKinds()) {
        const std::string_view name = blockkinds::find(kind)->weightKey;
        int& weight = weights[static_cast<std::size_t>(kind)];
        if (auto value = fields.integer(entry, name, ranges::kindWeight, dotted(where, name)))
            weight = *value;
        // Looks at the weight in force after reading, inherited ones included. If the weights so
        // far are 3 and 2 and the entry sets only the first to 0, the second still counts and the
        // entry is accepted.
        anyDrawn = anyDrawn || weight >= 1;
    }
    if (!anyDrawn) {
        fields.report(where, "at least one weight must be 1 or more; the weights are left as they were");
        return;
    }
    tuning.weights = weights;
}

void readBoard(const json& doc, std::vector<std::string>& problems, BoardTuning& tuning) {
    TuningFields fields{std::string(boardFile), problems};
    readPoint(fields, doc, "origin", tuning.origin);
    readNumber(fields, doc, "", "detectionDistance", tuning.detectionDistance, ranges::size);
    // Must come before any level's weights are read, as those start from the result.
    readWeights(fields, section(fields, doc, "weights"), "weights", tuning);

    const json& camera = section(fields, doc, "camera");
    readNumber(fields, camera, "camera", "orthographicSize", tuning.cameraSize, ranges::size);
    readNumber(fields, camera, "camera", "centerX", tuning.cameraCenter.x);
    readNumber(fields, camera, "camera", "centerY", tuning.cameraCenter.y);
    readColor(fields, camera, "camera", "background", tuning.background);

    readPoint(fields, doc, "collectToAttack", tuning.collectToAttack);
    readPoint(fields, doc, "collectToHealth", tuning.collectToHealth);

    const json& line = section(fields, doc, "pointerLine");
    readNumber(fields, line, "pointerLine", "thickness", tuning.lineThickness, ranges::size);
    // Without the key the default colours stay, and nothing is reported.
    if (auto it = line.find("colors"); it != line.end()) {
        std::vector<engine::Color> colors;
        // Entries that are not strings are skipped before get, which would throw on them; the size
        // check below then notices the gap.
        if (it->is_array())
            for (const json& entry : *it)
                if (auto color = entry.is_string() ? parseHexColor(entry.get<std::string>()) : std::nullopt)
                    colors.push_back(*color);
        // The list is taken whole or not at all: with three entries of which one cannot be parsed,
        // two colours are collected, 2 differs from 3, and the former colours stay.
        if (colors.empty() || !it->is_array() || colors.size() != it->size())
            fields.report("pointerLine.colors", "expected a list of one or more colours such as \"#FFB273\"");
        else
            tuning.lineColors = std::move(colors);
    }

    const json& sizes = section(fields, doc, "sizes");
    readNumber(fields, sizes, "sizes", "tile", tuning.tileSize, ranges::size);
    readNumber(fields, sizes, "sizes", "frame", tuning.frameSize, ranges::size);
    readNumber(fields, sizes, "sizes", "icon", tuning.iconSize, ranges::size);
    readNumber(fields, sizes, "sizes", "bonusIcon", tuning.bonusIconSize, ranges::size);
    readNumber(fields, sizes, "sizes", "glow", tuning.glowSize, ranges::size);
    readNumber(fields, sizes, "sizes", "outline", tuning.outlineSize, ranges::size);
    readNumber(fields, sizes, "sizes", "bonusLabel", tuning.bonusLabelSize, ranges::size);

    const json& colors = section(fields, doc, "colors");
    readColor(fields, colors, "colors", "tile", tuning.tileColor);
    readColor(fields, colors, "colors", "bonus", tuning.bonusColor);
    readColor(fields, colors, "colors", "blocker", tuning.blockerColor);
    readColor(fields, colors, "colors", "cover", tuning.coverColor);
    readColor(fields, colors, "colors", "boom", tuning.boomColor);
}

BoardTuning readBoardFile(const engine::Resources& resources, std::vector<std::string>& problems) {
    BoardTuning tuning;
    // A null document adds no message here and leaves every default in place; any other value that
    // is not an object is reported.
    if (const json board = readJson(resources, boardFile, problems); board.is_object())
        readBoard(board, problems, tuning);
    else if (!board.is_null())
        problems.push_back(std::string(boardFile) + ": expected an object");
    return tuning;
}

// Reports a document of the wrong type but still returns it, so callers have to test is_object
// themselves.
json readWeightsFile(const engine::Resources& resources, std::vector<std::string>& problems) {
    json weights = readJson(resources, weightsFile, problems);
    if (!weights.is_object() && !weights.is_null())
        problems.push_back(std::string(weightsFile) + ": expected an object");
    return weights;
}

} // namespace

BoardTuning readBoardTuning(const engine::Resources& resources, int levelID,
                            std::vector<std::string>& problems) {
    BoardTuning tuning = readBoardFile(resources, problems);
    const json weights = readWeightsFile(resources, problems);
    if (weights.is_object()) {
        TuningFields fields{std::string(weightsFile), problems};
        const std::string key = std::to_string(levelID);
        // Level 12 is looked up under "12". If that key is missing, section gives an empty object
        // and the board file's weights stand; an entry that sets only some weights inherits the
        // others.
        readWeights(fields, section(fields, weights, key), key, tuning);
    }
    return tuning;
}

// Meant for its messages alone: the tunings it reads are dropped.
void checkBoardTuning(const engine::Resources& resources, std::vector<std::string>& problems) {
    const BoardTuning board = readBoardFile(resources, problems);
    const json weights = readWeightsFile(resources, problems);
    if (!weights.is_object())
        return;
    TuningFields fields{std::string(weightsFile), problems};
    for (const auto& [key, entry] : weights.items()) {
        // Such a key is reported and passed over without looking at its weights.
        if (!levelFileId(key)) {
            fields.report(
                key, "is not a level file id (a positive whole number, as in \"12\"), so no level uses it");
            continue;
        }
        // Each level starts from a fresh copy of the board's tuning, as it does in
        // readBoardTuning; with a shared one, the weights of one level would leak into the check
        // of the next.
        BoardTuning tuning = board;
        // Goes through section instead of using entry directly, so that an entry which is not an
        // object is reported, not read.
        readWeights(fields, section(fields, weights, key), key, tuning);
    }
}

} // namespace content
