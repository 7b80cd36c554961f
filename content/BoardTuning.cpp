#include "content/BoardTuning.hpp"

#include "content/JsonData.hpp"
#include "content/TuningFields.hpp"

namespace content {

namespace {

constexpr std::string_view boardFile = "tuning/board.json";
constexpr std::string_view weightsFile = "tuning/level_weights.json";

using nlohmann::json;

const json& section(const TuningFields& fields, const json& parent, std::string_view key) {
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

void readNumber(const TuningFields& fields, const json& object, std::string_view key, float& out) {
    if (auto value = fields.number(object, key))
        out = *value;
}

void readPoint(const TuningFields& fields, const json& parent, std::string_view key, engine::Vec2& out) {
    const json& point = section(fields, parent, key);
    readNumber(fields, point, "x", out.x);
    readNumber(fields, point, "y", out.y);
}

void readColor(const TuningFields& fields, const json& object, std::string_view key, engine::Color& out) {
    if (object.contains(key))
        if (auto value = fields.color(object, key, key))
            out = *value;
}

// Reads the four kind weights of one entry; a level's weights must let at least one kind be drawn.
void readWeights(const TuningFields& fields, const json& entry, std::string_view where, BoardTuning& tuning) {
    int weights[] = {tuning.weightFist, tuning.weightFistDown, tuning.weightKick, tuning.weightHeart};
    static constexpr std::string_view names[] = {"weightFist", "weightFistDown", "weightKick", "weightHeart"};
    for (std::size_t i = 0; i < 4; ++i)
        if (auto value = fields.integer(entry, names[i])) {
            if (*value < 0)
                fields.report(std::string(where) + "." + std::string(names[i]),
                              "a weight cannot be negative");
            else
                weights[i] = *value;
        }
    if (weights[0] < 1 && weights[1] < 1 && weights[2] < 1 && weights[3] < 1) {
        fields.report(where, "at least one weight must be 1 or more; the weights are left as they were");
        return;
    }
    tuning.weightFist = weights[0];
    tuning.weightFistDown = weights[1];
    tuning.weightKick = weights[2];
    tuning.weightHeart = weights[3];
}

void readBoard(const json& doc, std::vector<std::string>& problems, BoardTuning& tuning) {
    TuningFields fields{std::string(boardFile), problems};
    readPoint(fields, doc, "origin", tuning.origin);
    readNumber(fields, doc, "detectionDistance", tuning.detectionDistance);
    readWeights(fields, section(fields, doc, "weights"), "weights", tuning);

    const json& camera = section(fields, doc, "camera");
    readNumber(fields, camera, "orthographicSize", tuning.cameraSize);
    readNumber(fields, camera, "centerX", tuning.cameraCenter.x);
    readNumber(fields, camera, "centerY", tuning.cameraCenter.y);
    readColor(fields, camera, "background", tuning.background);

    readPoint(fields, doc, "collectToAttack", tuning.collectToAttack);
    readPoint(fields, doc, "collectToHealth", tuning.collectToHealth);

    const json& line = section(fields, doc, "pointerLine");
    readNumber(fields, line, "thickness", tuning.lineThickness);
    if (auto it = line.find("colors"); it != line.end()) {
        std::vector<engine::Color> colors;
        if (it->is_array())
            for (const json& entry : *it)
                if (auto color = entry.is_string() ? parseHexColor(entry.get<std::string>()) : std::nullopt)
                    colors.push_back(*color);
        if (colors.empty() || !it->is_array() || colors.size() != it->size())
            fields.report("pointerLine.colors", "expected a list of one or more colours such as \"#FFB273\"");
        else
            tuning.lineColors = std::move(colors);
    }

    const json& sizes = section(fields, doc, "sizes");
    readNumber(fields, sizes, "tile", tuning.tileSize);
    readNumber(fields, sizes, "frame", tuning.frameSize);
    readNumber(fields, sizes, "icon", tuning.iconSize);
    readNumber(fields, sizes, "bonusIcon", tuning.bonusIconSize);
    readNumber(fields, sizes, "glow", tuning.glowSize);
    readNumber(fields, sizes, "outline", tuning.outlineSize);
    readNumber(fields, sizes, "bonusLabel", tuning.bonusLabelSize);

    const json& colors = section(fields, doc, "colors");
    readColor(fields, colors, "tile", tuning.tileColor);
    readColor(fields, colors, "bonus", tuning.bonusColor);
    readColor(fields, colors, "blocker", tuning.blockerColor);
    readColor(fields, colors, "cover", tuning.coverColor);
    readColor(fields, colors, "boom", tuning.boomColor);
}

} // namespace

BoardTuning readBoardTuning(const engine::Resources& resources, int levelID,
                            std::vector<std::string>& problems) {
    BoardTuning tuning;
    if (const json board = readJson(resources, boardFile, problems); board.is_object())
        readBoard(board, problems, tuning);
    else if (!board.is_null())
        problems.push_back(std::string(boardFile) + ": expected an object");

    const json weights = readJson(resources, weightsFile, problems);
    if (weights.is_object()) {
        TuningFields fields{std::string(weightsFile), problems};
        const std::string key = std::to_string(levelID);
        readWeights(fields, section(fields, weights, key), key, tuning);
    } else if (!weights.is_null()) {
        problems.push_back(std::string(weightsFile) + ": expected an object");
    }
    return tuning;
}

} // namespace content
