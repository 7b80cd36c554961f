#include "engine/Prefs.hpp"

#include "engine/AtomicFile.hpp"
#include "engine/Log.hpp"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace engine {

namespace fs = std::filesystem;

Prefs::Prefs(fs::path file, Log& log) : file_(std::move(file)), log_(log) {
    load();
}

fs::path Prefs::dataDirectory(const fs::path& override) {
    if (!override.empty())
        return override;
    if (const char* env = std::getenv(std::string(environmentVariable).c_str()); env && *env)
        return env;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return fs::path(xdg) / "vrel";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "vrel";
    return fs::current_path() / "vrel-data";
}

void Prefs::load() {
    if (file_.empty())
        return;
    std::error_code ec;
    if (!fs::exists(file_, ec))
        return;
    std::ifstream in(file_, std::ios::binary);
    if (!in) {
        // Unreadable but present: never overwrite what we could not read.
        writable_ = false;
        log_.error("preferences file " + file_.string() +
                   " could not be read; playing with defaults and leaving the file untouched");
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        quarantine("it is not a JSON object");
        return;
    }
    for (auto& [key, value] : doc.items()) {
        if (!value.is_number_integer()) {
            values_.clear();
            quarantine("the value of \"" + key + "\" is not an integer");
            return;
        }
        values_[key] = value.get<int>();
    }
}

void Prefs::quarantine(std::string_view reason) {
    auto stamp =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    fs::path aside = file_;
    aside += ".corrupt-" + std::to_string(stamp);
    std::error_code ec;
    fs::rename(file_, aside, ec);
    if (ec) {
        writable_ = false;
        log_.error("preferences file " + file_.string() + " is corrupt (" + std::string(reason) +
                   ") and could not be moved aside; playing with defaults without saving");
        return;
    }
    quarantined_ = aside;
    log_.error("preferences file " + file_.string() + " is corrupt (" + std::string(reason) +
               "); kept it as " + aside.string() + " and started from defaults");
}

int Prefs::getInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void Prefs::setInt(std::string_view key, int value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value)
        return;
    values_.insert_or_assign(std::string(key), value);
    dirty_ = true;
}

bool Prefs::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

bool Prefs::flush() {
    if (!dirty_ || file_.empty())
        return true;
    if (!writable_)
        return false;
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : values_)
        doc[key] = value;
    bool ok = writeFileAtomically(file_, doc.dump(2) + "\n");
    dirty_ = !ok;
    // Retried at every flush; said once per run of failures, not once per frame.
    if (!ok && !failing_)
        log_.error("could not save preferences to " + file_.string() + "; will keep trying");
    failing_ = !ok;
    return ok;
}

} // namespace engine
