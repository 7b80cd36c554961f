#pragma once

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class HapticKind {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact
};
std::string_view hapticName(HapticKind kind);

// The device's haptic motor. Desktop builds have none, so the default plays nothing.
class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    virtual void play(HapticKind kind) = 0;
};

class SilentHaptics : public HapticsBackend {
public:
    void play(HapticKind) override {}
};

class RecordingHaptics : public HapticsBackend {
public:
    void play(HapticKind kind) override { played.push_back(kind); }
    std::vector<HapticKind> played;
};

// Outside services the game reports to (analytics, the publisher's kit, install attribution).
// Each event is one JSON object; the game never examines a result.
class TelemetryBackend {
public:
    virtual ~TelemetryBackend() = default;
    virtual void send(std::string_view service, const nlohmann::json& event) = 0;
};

class NullTelemetry : public TelemetryBackend {
public:
    void send(std::string_view, const nlohmann::json&) override {}
};

// Appends one JSON object per line to "<service>.jsonl" in a folder (the data directory). Events
// are sent during play, so each line is written through one serializer into a buffer that keeps
// its room: once a service's file is open, an event no longer than one before it takes nothing
// from the heap.
class JsonLinesTelemetry : public TelemetryBackend {
public:
    explicit JsonLinesTelemetry(std::filesystem::path folder);
    ~JsonLinesTelemetry() override;
    void send(std::string_view service, const nlohmann::json& event) override;

private:
    class LineWriter;
    std::filesystem::path folder_;
    std::map<std::string, FILE*, std::less<>> files_;
    std::unique_ptr<LineWriter> writer_;
};

class RecordingTelemetry : public TelemetryBackend {
public:
    struct Sent {
        std::string service;
        nlohmann::json event;
    };
    void send(std::string_view service, const nlohmann::json& event) override {
        sent.push_back({std::string(service), event});
    }
    std::vector<Sent> sent;
};

// Opens a link with the desktop's opener, started with an argument list and never through a shell,
// so the link cannot run a command.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual bool open(std::string_view url) = 0;
};

class SystemUrlOpener : public UrlOpener {
public:
    bool open(std::string_view url) override;
};

class RecordingUrlOpener : public UrlOpener {
public:
    bool open(std::string_view url) override {
        opened.emplace_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

} // namespace engine
