#pragma once

#include "app/AtlasPages.hpp"
#include "app/GlyphCache.hpp"
#include "app/InterfacePass.hpp"
#include "app/Letterbox.hpp"
#include "app/MeshPass.hpp"
#include "app/ParticleSystem.hpp"
#include "app/ProgramStore.hpp"
#include "app/SceneWalk.hpp"
#include "app/ShapeAtlas.hpp"
#include "app/ShapeCache.hpp"
#include "app/SpriteBatch.hpp"
#include "app/TextEmitter.hpp"
#include "app/TtfGlyphs.hpp"
#include "app/WorldPass.hpp"

#include <filesystem>
#include <string_view>

namespace engine {
class Runtime;
}

namespace app {

struct RendererSetup {
    GlslDialect dialect = GlslDialect::Desktop330;
    std::filesystem::path regularFont;
    std::filesystem::path boldFont;
    std::uint64_t seed = 1;
    std::filesystem::path content;  // the content folder, whose art/ holds the pictures and meshes
    std::filesystem::path programs; // where linked shader programs are kept between runs; none if empty
};

struct FrameCounters {
    int drawCalls = 0;
    int batchStorage = 0; // times the sprite batch's buffers were given storage this frame
    int meshInstances = 0;
    int meshTriangles = 0;
    double meanMeshTriangles = 0; // a frame, since the start
    std::size_t objects = 0;
    std::size_t particles = 0;
    std::size_t atlasPages = 0;       // texture pages holding the shapes and glyphs
    std::size_t glyphsRendered = 0;   // glyphs rendered since the start
    std::size_t picturesRendered = 0; // shapes rendered into the atlas since the start
    int programsLoaded = 0;           // shader programs loaded from their kept binaries
    int programsCompiled = 0;         // shader programs compiled from source
};

// Draws the scene as it stands: every enabled camera in depth order into its viewport of the game
// view (its 3D meshes, then its flat art), then the screen interface on top. Reads the scene
// only; no game rule lives here.
class Renderer {
public:
    explicit Renderer(const RendererSetup& setup);

    // `deltaTime` advances the particles (game time; 0 while paused).
    void draw(engine::Runtime& runtime, const GameView& view, glm::ivec2 drawableSize, float deltaTime);

    FrameCounters counters() const;

    // Shapes and glyphs share the pages: a 1024 one (4 MiB) that holds what a screen shows, and
    // 512 ones (1 MiB each) for the rest, so that a page emptied is one not seen for a while.
    static constexpr int firstAtlasPageSide = 1024;
    static constexpr int atlasPageSide = 512;
    static constexpr int atlasPageCount = 5;

private:
    struct Planned {
        CameraView view;
        bool sky; // a sky fills whatever the camera's scene leaves empty
    };

    void clearFrame(const GameView& view, glm::ivec2 drawableSize);
    void drawCamera(std::size_t index);

    ProgramStore programs_;
    GlPageTextures pageTextures_;
    AtlasPages pages_;
    TtfGlyphs glyphs_;
    GlyphCache glyphCache_;
    TextEmitter text_;
    SpriteBatch batch_;
    ShapeCache shapes_;
    ShapeAtlas atlas_;
    ParticleSystem particles_;
    SceneWalk walk_;
    MeshPass meshes_;
    WorldPass world_;
    InterfacePass interface_;
    std::vector<Planned> cameras_;
    int base_ = -1; // the camera whose background the full clear laid down
};

} // namespace app
