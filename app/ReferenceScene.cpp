/*
 * Draws a fixed scene of rippling triangles, turning sprites and still texts, and measures the
 * processor time it takes. measure builds the resources once, runs the warm-up frames, then reads
 * processCpuSeconds on either side of the measured loop, which keeps setup out of the cost. Both
 * loops go through drawFrame, and one frame number runs on across them to drive the ripple and the
 * turning. SDL objects sit in Owned pointers, so when fail throws, those already made are
 * released.
 */
#include "app/ReferenceScene.hpp"

#include "app/ProcessStats.hpp"

#include <SDL.h>
#include <SDL_ttf.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace app {

namespace {

constexpr int gridColumns = 20;
// A cell takes two triangles: 400 / 20 / 2 gives 10 rows, and 20 * 10 * 2 is 400 again. A count
// that is not a multiple of 40 would be rounded down.
constexpr int gridRows = ReferenceScene::triangles / gridColumns / 2;
constexpr int viewHeight = ReferenceScene::height * 9 / 20; // where the board starts below
constexpr int spriteSide = 96;
constexpr int textPixels = 24;

// SDL_ttf reports through SDL's error text too, so this serves the font calls as well. Call it
// right after the failure, before another SDL call can replace the text.
[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error("reference scene: " + what + ": " + SDL_GetError());
}

// One deleter with an overload per SDL type, so Owned<T> picks the matching release call from T
// alone.
struct Destroy {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
template <class T> using Owned = std::unique_ptr<T, Destroy>;

// A block face: a filled disc with a soft edge, white so that each sprite takes its own tint.
Owned<SDL_Texture> makeSprite(SDL_Renderer* renderer) {
    // RGBA32 means the bytes lie in the order R, G, B, A on either endianness, which the writes to
    // p[0] to p[3] rely on.
    Owned<SDL_Surface> surface(
        SDL_CreateRGBSurfaceWithFormat(0, spriteSide, spriteSide, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface)
        fail("no sprite surface");
    auto* pixels = static_cast<Uint8*>(surface->pixels);
    // With 96 pixels the middle falls between pixels 47 and 48, at 47.5.
    const float centre = (spriteSide - 1) * 0.5f;
    for (int y = 0; y < spriteSide; ++y)
        for (int x = 0; x < spriteSide; ++x) {
            const float d = std::hypot(static_cast<float>(x) - centre, static_cast<float>(y) - centre);
            // Alpha falls from 1 to 0 over the last pixel of the radius: at d = 47 it is 0.5,
            // stored as 127. Corners lie about 67 away and clamp to 0.
            const float a = std::clamp(centre - d, 0.0f, 1.0f);
            // The pitch is in bytes and may be more than 4 * spriteSide, so rows are stepped by
            // it.
            Uint8* p = pixels + y * surface->pitch + x * 4;
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<Uint8>(a * 255);
        }
    Owned<SDL_Texture> texture(SDL_CreateTextureFromSurface(renderer, surface.get()));
    if (!texture)
        fail("no sprite texture");
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    return texture;
}

struct Label {
    Owned<SDL_Texture> texture;
    SDL_Rect place;
};

std::vector<Label> makeLabels(SDL_Renderer* renderer, const std::filesystem::path& fontFile) {
    if (!TTF_WasInit() && TTF_Init() != 0)
        fail("no font renderer");
    Owned<TTF_Font> font(TTF_OpenFont(fontFile.c_str(), textPixels));
    if (!font)
        fail("cannot open " + fontFile.string());
    std::vector<Label> labels;
    for (int i = 0; i < ReferenceScene::texts; ++i) {
        // Three kinds of text in turn: "POWER: 0", "Level 2", "74 coins", then "POWER: 3".
        const std::string text = i % 3 == 0   ? "POWER: " + std::to_string(i)
                                 : i % 3 == 1 ? "Level " + std::to_string(i + 1)
                                              : std::to_string(i * 37) + " coins";
        Owned<SDL_Surface> surface(
            TTF_RenderUTF8_Blended(font.get(), text.c_str(), SDL_Color{255, 255, 255, 255}));
        if (!surface)
            fail("cannot render a text");
        // Three columns and ten rows: the last text, i = 29, goes to x = 20 + 2 * 175 = 370, y =
        // 20 + 9 * 92 = 848. The surface's own size is kept so that the text is not stretched.
        Label label{Owned<SDL_Texture>(SDL_CreateTextureFromSurface(renderer, surface.get())),
                    {20 + (i % 3) * 175, 20 + (i / 3) * 92, surface->w, surface->h}};
        if (!label.texture)
            fail("no text texture");
        labels.push_back(std::move(label));
    }
    return labels;
}

// A sheet of triangles over the whole window, as the game's views cover all of it, rippling so that
// every frame differs as a 3D view's does.
void fillTriangles(std::vector<SDL_Vertex>& vertices, long frame) {
    // Clearing keeps the capacity, so the storage reserved in measure serves each frame without a
    // new allocation.
    vertices.clear();
    const float cellW = static_cast<float>(ReferenceScene::width) / gridColumns;
    const float cellH = static_cast<float>(ReferenceScene::height) / gridRows;
    // Time comes from the frame number, not a clock, so a slow machine draws the same frames as a
    // fast one.
    const float t = static_cast<float>(frame) / 60.0f;
    // A corner depends only on its column, row and time, so neighbouring cells get the same point
    // for a shared corner and no gap opens between them. The shade stays within 90 to 209, which
    // fits a byte.
    auto corner = [&](int c, int r) {
        const float x = static_cast<float>(c) * cellW + 4.0f * std::sin(t + static_cast<float>(r));
        const float y = static_cast<float>(r) * cellH + 4.0f * std::cos(t + static_cast<float>(c));
        const auto shade = static_cast<Uint8>(90 + (c * 7 + r * 13) % 120);
        return SDL_Vertex{{x, y}, {shade, static_cast<Uint8>(shade / 2 + 60), 160, 255}, {0, 0}};
    };
    for (int r = 0; r < gridRows; ++r)
        for (int c = 0; c < gridColumns; ++c) {
            const SDL_Vertex a = corner(c, r), b = corner(c + 1, r), d = corner(c, r + 1),
                             e = corner(c + 1, r + 1);
            // The cell is cut along the diagonal from a to e. Corners are repeated because the
            // draw uses no indices: 200 cells * 6 gives 1200 vertices.
            for (const SDL_Vertex& v : {a, b, e, a, e, d})
                vertices.push_back(v);
        }
}

// There is no depth test here, so the order of the calls decides what covers what: sheet, sprites,
// then texts.
void drawFrame(SDL_Renderer* renderer, std::vector<SDL_Vertex>& vertices, SDL_Texture* sprite,
               const std::vector<Label>& labels, long frame) {
    SDL_SetRenderDrawColor(renderer, 30, 34, 48, 255);
    SDL_RenderClear(renderer);
    fillTriangles(vertices, frame);
    SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
    // Centres five sprites: (540 - 480) / 2 leaves 30 at either side.
    const int left = (ReferenceScene::width - 5 * spriteSide) / 2;
    for (int i = 0; i < ReferenceScene::sprites; ++i) {
        const SDL_Rect place{left + (i % 5) * spriteSide, viewHeight + 60 + (i / 5) * spriteSide, spriteSide,
                             spriteSide};
        // The tint is state of the one shared texture, so it is set before each copy. At i = 19
        // the ends are 234 and 141, still within a byte.
        SDL_SetTextureColorMod(sprite, static_cast<Uint8>(120 + i * 6), 200, static_cast<Uint8>(255 - i * 6));
        SDL_RenderCopyEx(renderer, sprite, nullptr, &place, static_cast<double>((frame + i * 9) % 360),
                         nullptr, SDL_FLIP_NONE);
    }
    for (const Label& label : labels)
        SDL_RenderCopy(renderer, label.texture.get(), nullptr, &label.place);
    SDL_RenderPresent(renderer);
}

} // namespace

ReferenceCost ReferenceScene::measure(const std::filesystem::path& font, long frames) {
    Owned<SDL_Window> window(SDL_CreateWindow("Vrel reference scene", SDL_WINDOWPOS_CENTERED,
                                              SDL_WINDOWPOS_CENTERED, width, height, 0));
    if (!window)
        fail("no window");
    // Declared after the window and before the textures: locals are destroyed in reverse, and a
    // texture must go before its renderer, the renderer before its window.
    Owned<SDL_Renderer> renderer(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED));
    if (!renderer)
        fail("no renderer");
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer.get(), &info);
    ReferenceCost cost;
    cost.renderer = info.name ? info.name : "?";
    // Only a GL renderer has a GL context to ask.
    if (cost.renderer.starts_with("opengl"))
        if (const auto* gl = reinterpret_cast<const char*>(glGetString(GL_RENDERER)))
            cost.renderer += std::string(" on ") + gl;
    Owned<SDL_Texture> sprite = makeSprite(renderer.get());
    const std::vector<Label> labels = makeLabels(renderer.get(), font);
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(static_cast<std::size_t>(triangles) * 3);
    SDL_Event event;
    long frame = 0;
    for (; frame < warmupFrames; ++frame) {
        // Events are taken and dropped so that the queue does not fill while the scene runs.
        while (SDL_PollEvent(&event)) {
        }
        drawFrame(renderer.get(), vertices, sprite.get(), labels, frame);
    }
    // Read only after the warm-up, so first-use costs in those frames are not counted.
    const double cpuStart = processCpuSeconds();
    for (long i = 0; i < frames; ++i, ++frame) {
        while (SDL_PollEvent(&event)) {
        }
        drawFrame(renderer.get(), vertices, sprite.get(), labels, frame);
    }
    cost.cpuSeconds = processCpuSeconds() - cpuStart;
    cost.frames = frames;
    return cost;
}

} // namespace app
