#include "engine/Services.hpp"

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace engine {

std::string_view hapticName(HapticKind kind) {
    switch (kind) {
    case HapticKind::Selection:
        return "selection";
    case HapticKind::Success:
        return "success";
    case HapticKind::Warning:
        return "warning";
    case HapticKind::Failure:
        return "failure";
    case HapticKind::LightImpact:
        return "light";
    case HapticKind::MediumImpact:
        return "medium";
    case HapticKind::HeavyImpact:
        return "heavy";
    case HapticKind::RigidImpact:
        return "rigid";
    case HapticKind::SoftImpact:
        return "soft";
    }
    return "unknown";
}

namespace {

// The serializer's output: one line of text, cleared but never shrunk between events.
class LineBuffer final : public nlohmann::detail::output_adapter_protocol<char> {
public:
    void write_character(char c) override { text.push_back(c); }
    void write_characters(const char* s, std::size_t length) override { text.append(s, length); }
    std::string text;
};

} // namespace

class JsonLinesTelemetry::LineWriter {
public:
    // An event's texts may come from outside the game and need not be UTF-8; such bytes are
    // written as U+FFFD rather than failing the write.
    LineWriter()
        : buffer_(std::make_shared<LineBuffer>()),
          serializer_(buffer_, ' ', nlohmann::json::error_handler_t::replace) {
        buffer_->text.reserve(roomAtStart);
    }

    // The event as `dump()` writes it on one line, and a line break.
    const std::string& line(const nlohmann::json& event) {
        buffer_->text.clear();
        serializer_.dump(event, false, false, 0);
        buffer_->text.push_back('\n');
        return buffer_->text;
    }

private:
    static constexpr std::size_t roomAtStart = 512;
    std::shared_ptr<LineBuffer> buffer_;
    nlohmann::detail::serializer<nlohmann::json> serializer_;
};

JsonLinesTelemetry::JsonLinesTelemetry(std::filesystem::path folder)
    : folder_(std::move(folder)), writer_(std::make_unique<LineWriter>()) {}

JsonLinesTelemetry::~JsonLinesTelemetry() {
    for (auto& [name, file] : files_)
        if (file)
            std::fclose(file);
}

void JsonLinesTelemetry::send(std::string_view service, const nlohmann::json& event) {
    auto it = files_.find(service);
    if (it == files_.end()) {
        std::error_code ec;
        std::filesystem::create_directories(folder_, ec);
        auto path = folder_ / (std::string(service) + ".jsonl");
        it = files_.emplace(std::string(service), std::fopen(path.c_str(), "ab")).first;
    }
    if (!it->second)
        return;
    const std::string& line = writer_->line(event);
    std::fwrite(line.data(), 1, line.size(), it->second);
    std::fflush(it->second);
}

bool SystemUrlOpener::open(std::string_view url) {
    // Only web links: anything else could make the opener launch a local program or file.
    if (!(url.starts_with("https://") || url.starts_with("http://")))
        return false;
    std::string link(url);
    char program[] = "xdg-open";
    char* argv[] = {program, link.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0)
        return false;
    // The opener forks its handler and exits at once; reaping it keeps no zombie around.
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace engine
