#include "app/Game.hpp"

#include "app/BenchMeter.hpp"
#include "app/BenchPlayer.hpp"
#include "app/DisplayCheck.hpp"
#include "app/EventMapping.hpp"
#include "app/FramePacer.hpp"
#include "app/Letterbox.hpp"
#include "app/MutedAudio.hpp"
#include "app/Options.hpp"
#include "app/PauseLoop.hpp"
#include "app/PointerMapper.hpp"
#include "app/ProcessStats.hpp"
#include "app/ReferenceScene.hpp"
#include "app/Renderer.hpp"
#include "app/Screenshot.hpp"
#include "app/ScriptedInput.hpp"
#include "app/StartingRuntime.hpp"
#include "app/StepAccumulator.hpp"
#include "app/Window.hpp"
#include "app/WindowState.hpp"
#include "app/audio/MixerAudio.hpp"
#include "content/ClipFiles.hpp"
#include "content/ContentDir.hpp"
#include "content/LevelFiles.hpp"
#include "content/Replays.hpp"
#include "content/Scenes.hpp"
#include "content/StateHash.hpp"
#include "engine/PlaySession.hpp"
#include "engine/Runtime.hpp"
#include "game/SavedKeys.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <spdlog/spdlog.h>

#include <cstdio>
#include <cstdlib>
#include <future>
#include <iostream>
#include <malloc.h>
#include <memory>
#include <random>
#include <stdexcept>
#include <thread>

namespace app {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr auto benchPauseSpan = std::chrono::seconds(3);
// The frames a game takes to open its pause menu and stand still: one to open it, one to pause.
// A scene that has no such menu sleeps after them all the same.
constexpr long framesToPause = 2;
constexpr glm::ivec2 benchSize{540, 960};
constexpr long benchReferenceFrames = 600;

class Game final : private PausedGame {
public:
    // With a recording, the game re-runs it in place of the player's input. `starting` is made
    // meanwhile, from the same options, content and data folders, seed and recording.
    Game(const Options& options, fs::path contentDir, fs::path dataDir, Clock::time_point startedAt,
         std::uint64_t seed, std::optional<engine::Recording> replay, std::future<StartingRuntime> starting);
    ~Game();
    int run();
    // What a finished `--bench` run measured, the bare scene still to come.
    const std::optional<BenchReport>& benchReport() const { return benchReport_; }
    const FontFaces& fonts() const { return fonts_; }

private:
    // Opens the sound device and loads the sound files; the game plays on without any that are missing.
    void installSounds();
    void applyPointer(const std::optional<PointerChange>& change);
    // Runs `steps` logic steps, the last of them drawn.
    void frame(int steps);
    void saveRecentInput();
    int finishReplay();
    void present();
    // The window lost the player's attention: the game opens its pause menu, and once it has
    // paused, the window sleeps until the player comes back.
    void goAway();
    bool isQuitting() const { return !running_ || runtime_->isQuitRequested(); }
    // What the pause loop asks of the game; the play loop handles its events the same way.
    bool isPaused() const override { return !isQuitting() && away_; }
    void handle(const SDL_Event& event) override;
    bool needsRedraw() const override { return needsRedraw_; }
    void drawPaused() override;
    void saveWindowState();
    bool isScripted() const { return !options_.screenshot.empty() || options_.bench; }
    bool playsItself() const { return options_.bench && options_.script.empty(); }
    int finishScreenshot();
    int finishBench();

    Options options_;
    fs::path contentDir_;
    fs::path dataDir_;
    Clock::time_point startedAt_;
    std::uint64_t seed_;
    Window window_;
    FontFaces fonts_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<engine::Runtime> runtime_;
    std::unique_ptr<engine::PlaySession> session_;
    ScriptedInput script_;
    BenchPlayer player_;
    int startLevel_ = 1;
    PointerMapper pointer_;
    GameView view_;
    glm::ivec2 drawable_{0, 0};
    double drawingCpu_ = 0;
    FramePacer pacer_{sixtyHertz};
    bool away_ = false;
    long framesAway_ = 0;
    StepAccumulator steps_;
    bool running_ = true;
    bool firstFrameShown_ = false;
    bool needsRedraw_ = false;
    BenchMeter bench_;
    std::optional<BenchReport> benchReport_;
};

WindowState startingWindowState(const Options& options, const fs::path& file) {
    LoadedWindowState loaded = loadWindowState(file);
    if (!loaded.problem.empty())
        spdlog::warn("Window state ignored: {}; starting with the default window", loaded.problem);
    WindowState state = loaded.state.value_or(Window::defaultState());
    if (options.size) {
        state.width = options.size->x;
        state.height = options.size->y;
    }
    // Measured at one size everywhere, so that runs on different displays compare.
    if (options.bench) {
        state.width = benchSize.x;
        state.height = benchSize.y;
    }
    if (options.fullscreen)
        state.fullscreen = true;
    if (options.windowed || !options.screenshot.empty() || options.bench)
        state.fullscreen = false;
    return state;
}

// The seed of a run: `replay`'s own, the one asked for, or a new one.
std::uint64_t seedFor(const Options& options, const std::optional<engine::Recording>& replay) {
    if (replay)
        return replay->header.seed;
    if (options.seed)
        return *options.seed;
    // Checks repeat exactly; play differs from run to run.
    if (!options.screenshot.empty() || options.bench)
        return 1;
    return (static_cast<std::uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}();
}

Game::Game(const Options& options, fs::path contentDir, fs::path dataDir, Clock::time_point startedAt,
           std::uint64_t seed, std::optional<engine::Recording> replay, std::future<StartingRuntime> starting)
    : options_(options), contentDir_(std::move(contentDir)), dataDir_(std::move(dataDir)),
      startedAt_(startedAt), seed_(seed), window_(startingWindowState(options, dataDir_ / "window.json")) {
    spdlog::info("Drawing with {} ({})", window_.rendererName(),
                 window_.dialect() == GlslDialect::Desktop330 ? "OpenGL 3.3" : "OpenGL ES 3.0");
    StartingRuntime started = starting.get();
    fonts_ = std::move(started.fonts);
    runtime_ = std::move(started.runtime);
    renderer_ = std::make_unique<Renderer>(RendererSetup{window_.dialect(), fonts_.regular, fonts_.bold,
                                                         seed_, contentDir_, ProgramStore::defaultFolder()});
    session_ = std::make_unique<engine::PlaySession>(*runtime_, content::stateHash);
    if (options_.bench)
        bench_.expect(options_.frames);
    startLevel_ = runtime_->prefs().getInt(savedkeys::level.name, savedkeys::level.defaultValue);
    session_->begin(seed_, VREL_VERSION, contentDir_, fitPortrait(window_.drawableSize()).size());
    if (replay) {
        session_->replay(std::move(*replay));
    } else {
        // A bug report then carries the input that led to it.
        session_->saveWhenAbandoned(dataDir_);
    }
    if (!options_.record.empty()) {
        std::string problem;
        if (!session_->recordTo(options_.record, problem))
            throw std::runtime_error(problem);
    }
    runtime_->loadSceneNow(content::runnerScene);
    if (!options_.script.empty())
        script_ = ScriptedInput(loadInputScript(options_.script));
}

void Game::installSounds() {
    const auto before = Clock::now();
    std::vector<std::string> problems;
    const std::vector<content::ClipFile> files = content::readClipFiles(runtime_->resources(), problems);
    for (const std::string& problem : problems)
        spdlog::warn("Sound: {}", problem);
    std::shared_ptr<engine::AudioBackend> backend = std::make_shared<MixerAudio>(contentDir_, files);
    if (options_.mute)
        backend = std::make_shared<MutedAudio>(std::move(backend));
    runtime_->audio().setBackend(std::move(backend));
    spdlog::debug("Sound device opened and {} sound files loaded in {:.0f} ms", files.size(),
                  std::chrono::duration<double, std::milli>(Clock::now() - before).count());
}

Game::~Game() {
    session_.reset();
    runtime_.reset();
    renderer_.reset();
}

void Game::applyPointer(const std::optional<PointerChange>& change) {
    // A replay plays the recorded pointer alone.
    if (!change || session_->isReplaying())
        return;
    send(runtime_->input(), *change);
}

void Game::handle(const SDL_Event& event) {
    const GameAction action = actionFor(event, away_, isScripted());
    switch (action.kind) {
    case GameAction::Kind::None:
        break;
    case GameAction::Kind::Quit:
        running_ = false;
        break;
    case GameAction::Kind::ToggleFullscreen:
        window_.setFullscreen(!window_.isFullscreen());
        saveWindowState();
        break;
    case GameAction::Kind::Key:
        // F9 is the tester's, not the game's: it keeps the input that led here for a bug report.
        if (action.key == engine::Key::F9)
            saveRecentInput();
        else if (!session_->isReplaying())
            runtime_->input().queueKey(action.key);
        break;
    case GameAction::Kind::Away:
        goAway();
        break;
    case GameAction::Kind::Back:
        away_ = false;
        pacer_.restart(Clock::now());
        break;
    case GameAction::Kind::Resized:
        window_.noteResized();
        needsRedraw_ = true;
        break;
    case GameAction::Kind::Redraw:
        needsRedraw_ = true;
        break;
    case GameAction::Kind::Pointer:
        applyPointer(pointer_.take(action.pointer));
        break;
    }
}

void Game::goAway() {
    // Let go of a drag now: the player's button may come up outside the window.
    applyPointer(pointer_.cancel());
    // A replay plays the recorded focus changes alone.
    if (!session_->isReplaying())
        runtime_->input().noteFocusLost();
    away_ = true;
    framesAway_ = 0;
}

void Game::frame(int steps) {
    const glm::ivec2 drawable = window_.drawableSize();
    view_ = fitPortrait(drawable);
    pointer_.setLayout(window_.windowSize(), drawable, view_);
    session_->setView(view_.size());
    drawable_ = drawable;
    const double before = threadCpuSeconds();
    drawingCpu_ = 0;
    // The player stands in for a person at the screen, so its looks at the board are not the game's.
    double playerCpu = 0;
    for (int step = 1; step <= steps; ++step) {
        script_.play(runtime_->time().frameCount + 1, view_.size(), runtime_->input());
        if (playsItself()) {
            const double playerStart = threadCpuSeconds();
            player_.play(*runtime_);
            playerCpu += threadCpuSeconds() - playerStart;
        }
        if (step < steps) {
            session_->step();
            continue;
        }
        // Captures only `this`, so the callback fits std::function's own storage: no allocation per frame.
        session_->step([this] {
            const double drawStart = threadCpuSeconds();
            renderer_->draw(*runtime_, view_, drawable_, runtime_->time().deltaTime);
            drawingCpu_ = threadCpuSeconds() - drawStart;
        });
    }
    const double total = threadCpuSeconds() - before;
    bench_.count(total - drawingCpu_ - playerCpu, drawingCpu_, playerCpu);
}

void Game::present() {
    window_.swap();
    if (!firstFrameShown_) {
        firstFrameShown_ = true;
        const double shownAfter = secondsSinceProcessStart(startedAt_);
        bench_.noteFirstFrame(shownAfter);
        spdlog::debug("First frame shown {:.0f} ms after start", shownAfter * 1000);
        // Opening the sound device can take a tenth of a second, longer where there is none to
        // find, so the first picture does not wait for it; the game is silent for that one frame.
        installSounds();
    }
}

void Game::drawPaused() {
    drawable_ = window_.drawableSize();
    view_ = fitPortrait(drawable_);
    renderer_->draw(*runtime_, view_, drawable_, 0);
    window_.swap();
    needsRedraw_ = false;
}

void Game::saveWindowState() {
    std::string problem;
    if (!app::saveWindowState(dataDir_ / "window.json", window_.state(), problem))
        spdlog::warn("{}", problem);
}

void Game::saveRecentInput() {
    // The recording being replayed is already the file to share.
    if (session_->isReplaying()) {
        spdlog::info("A replay keeps no input of its own: share the recording it plays");
        return;
    }
    session_->saveRecent(dataDir_, "saved with F9");
}

int Game::finishReplay() {
    const engine::ReplayOutcome& outcome = session_->replayOutcome();
    (outcome.mismatch ? std::cerr : std::cout)
        << "vrel: replay of " << options_.replay.string() << ": "
        << engine::describe(outcome, session_->replayLastFrame()) << '\n';
    return outcome.mismatch ? 1 : 0;
}

int Game::run() {
    auto last = Clock::now();
    pacer_.restart(last);
    while (!isQuitting()) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            handle(event);
        if (isQuitting())
            break;
        // Away, the game still plays the frames that open its pause menu; paused, it sleeps.
        if (away_ && (runtime_->isPaused() || ++framesAway_ > framesToPause)) {
            waitWhilePaused(*this);
            last = Clock::now();
            continue;
        }
        const auto now = Clock::now();
        // Checks and the benchmark run one step a frame, as fast as they can; play runs the steps
        // that the real time since the last frame holds.
        const int steps = isScripted() ? 1 : steps_.take(std::chrono::duration<double>(now - last).count());
        last = now;
        if (steps == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        frame(steps);
        if (session_->replayIsOver())
            return finishReplay();
        if (!options_.screenshot.empty() && runtime_->time().frameCount >= options_.frames)
            return finishScreenshot();
        present();
        if (options_.bench)
            bench_.afterFrame(runtime_->time().frameCount);
        if (bench_.hasMeasured(options_.frames))
            return finishBench();
        // Checks run as fast as they can; play keeps to the display's rate.
        if (options_.screenshot.empty())
            std::this_thread::sleep_for(pacer_.afterFrame(Clock::now()));
    }
    if (session_->isReplaying()) {
        // Quit before its end, the replay has not shown that the run repeats.
        std::cerr << "vrel: replay of " << options_.replay.string() << " stopped at frame "
                  << runtime_->time().frameCount << " of " << session_->replayLastFrame() << "; "
                  << session_->replayOutcome().hashesChecked << " state hashes matched until then\n";
        return 1;
    }
    runtime_->flushPrefsNow();
    saveWindowState();
    return 0;
}

int Game::finishScreenshot() {
    std::string problem;
    if (!writeScreenshot(options_.screenshot, window_.drawableSize(), problem)) {
        spdlog::error("{}", problem);
        return 1;
    }
    spdlog::info("Wrote {} after {} frames", options_.screenshot.string(), runtime_->time().frameCount);
    return 0;
}

int Game::finishBench() {
    BenchReport report = bench_.report();
    report.lastFrame = renderer_->counters();
    report.drawable = window_.drawableSize();
    report.builtInPlayer = playsItself();
    report.renderer = window_.rendererName();
    report.played = "from level " + std::to_string(startLevel_) + ", " +
                    (playsItself() ? "by the built-in player, " + std::to_string(player_.chainsLinked()) +
                                         " chains linked"
                                   : "by the input script " + options_.script.string());

    // Paused: the real pause loop, with nobody at the keys.
    away_ = true;
    report.pausedCoreShare =
        coreShareWhile([this] { waitWhilePaused(*this, Clock::now() + benchPauseSpan); });
    report.peakMemoryMiB = peakMemoryMiB();
    benchReport_ = std::move(report);
    return 0;
}

// Reads the recording to replay and checks it fits this game and content; the exit code otherwise.
struct ReplayToRun {
    std::optional<engine::Recording> recording;
    int exitCode = 0;
};

ReplayToRun replayFor(const Options& options, const fs::path& contentDir) {
    if (options.replay.empty())
        return {};
    content::LoadedReplay loaded = content::loadReplay(options.replay, contentDir);
    if (!loaded.recording)
        std::cerr << "vrel: " << loaded.message << '\n';
    return {std::move(loaded.recording), loaded.exitCode};
}

// The bare scene runs after the game has closed its window, so the two never share the machine.
void finishBenchReport(BenchReport report, const FontFaces& fonts) {
    try {
        report.reference = ReferenceScene::measure(fonts.regular, benchReferenceFrames);
    } catch (const std::exception& e) {
        report.referenceProblem = e.what();
    }
    report.print(stdout);
}

} // namespace

int runGame(int argc, char** argv) {
    const auto startedAt = Clock::now();
    const ParsedOptions parsed = parseOptions(argc, argv, std::cout, std::cerr);
    if (!parsed.options)
        return parsed.exitCode;
    const Options& options = *parsed.options;
    spdlog::set_level(options.logLevel);
    const content::ContentLookup found = content::findContentDir(options.contentDir);
    if (found.dir.empty()) {
        std::cerr << "vrel: " << found.error << '\n';
        return 1;
    }
    const fs::path& contentDir = found.dir;
    if (const auto faults = content::startLevelFaults(engine::Resources(contentDir)); !faults.empty()) {
        for (const std::string& fault : faults)
            std::cerr << "vrel: " << fault << '\n';
        std::cerr << "vrel: level file 1 of " << (contentDir / "Levels").string()
                  << " cannot be played; it is the level every missing or broken level falls back to, so the "
                     "game cannot start. Reinstall the game or point --content at its content folder\n";
        return 1;
    }
    ReplayToRun replay = replayFor(options, contentDir);
    if (replay.exitCode != 0)
        return replay.exitCode;
    // A replay starts from its own preferences, and a benchmark run keeps off the player's progress
    // and settings unless told where to play: both play in a folder of their own, gone at exit.
    std::optional<content::ScratchFolder> scratchDir;
    const bool benchInScratch = options.bench && options.dataDir.empty();
    try {
        if (replay.recording || benchInScratch)
            scratchDir.emplace();
    } catch (const std::exception& e) {
        std::cerr << "vrel: " << e.what() << "\n";
        return 1;
    }
    const fs::path dataDir = scratchDir ? scratchDir->path() : engine::Prefs::dataDirectory(options.dataDir);

    // Mesa's software rasteriser otherwise starts a thread per core, and handing a frame of this
    // size between them costs more CPU than it saves. Even one helper thread buys nothing: the
    // frame waits for it at the swap anyway, so the main thread rasterises itself and the hand-over
    // is saved. A player's own setting wins.
    setenv("LP_NUM_THREADS", "0", 0);
    // Touch drives the pointer itself; SDL's mouse made from touches would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The game reads keys, never typed text, so the X input method needs no compose table; Xlib
    // would otherwise parse one of several thousand lines, twice, as SDL starts (about 10 ms of
    // the start). A player's own setting wins.
    setenv("XCOMPOSEFILE", "/dev/null", 0);
    // One heap for every thread: the sound renderer then reuses what the start-up freed instead of
    // growing a heap of its own, which keeps the peak memory down.
    mallopt(M_ARENA_MAX, 1);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "vrel: no display: " << SDL_GetError() << " (set DISPLAY, or run under xvfb-run)\n";
        return 1;
    }
    if (const std::string problem =
            displayProblem(SDL_GetCurrentVideoDriver(), std::getenv("SDL_VIDEODRIVER"));
        !problem.empty()) {
        std::cerr << "vrel: " << problem << "\n";
        SDL_Quit();
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    int code = 0;
    try {
        const std::uint64_t seed = seedFor(options, replay.recording);
        StartingRuntimeSetup setup{contentDir, dataDir, seed};
        if (replay.recording)
            setup.prefs = replay.recording->header.prefs;
        setup.noTelemetry = options.noTelemetry;
        // Only a benchmark that plays by itself, in a data folder of its own, picks the level.
        setup.benchLevel = benchInScratch && options.script.empty();
        // Started once SDL is up: SDL sets the locale while it connects to the display, which
        // would race with the worker's parsing of numbers.
        std::future<StartingRuntime> starting = startRuntime(std::move(setup));
        std::optional<BenchReport> benchReport;
        FontFaces fonts;
        {
            Game game(options, contentDir, dataDir, startedAt, seed, std::move(replay.recording),
                      std::move(starting));
            code = game.run();
            benchReport = game.benchReport();
            fonts = game.fonts();
        }
        if (benchReport)
            finishBenchReport(std::move(*benchReport), fonts);
    } catch (const std::invalid_argument& e) {
        std::cerr << "vrel: " << e.what() << "\n";
        code = badUsageExitCode;
    } catch (const std::exception& e) {
        std::cerr << "vrel: " << e.what() << "\n";
        code = 1;
    }
    IMG_Quit();
    SDL_Quit();
    return code;
}

} // namespace app
