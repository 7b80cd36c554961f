#include "app/Renderer.hpp"

#include "engine/Runtime.hpp"

namespace app {

Renderer::Renderer(const RendererSetup& setup)
    : programs_(setup.programs), pages_(pageTextures_, firstAtlasPageSide, atlasPageSide, atlasPageCount),
      glyphs_(setup.regularFont, setup.boldFont), glyphCache_(glyphs_, pages_), text_(glyphCache_),
      batch_(setup.dialect, programs_), shapes_(setup.content), atlas_(pages_), particles_(setup.seed),
      meshes_(setup.dialect, programs_, setup.content), world_(batch_, shapes_, atlas_, text_, particles_),
      interface_(batch_, shapes_, atlas_, text_) {}

namespace {

bool overlaps(const GameView& a, const GameView& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

void clearArea(const GameView& area, GLbitfield what) {
    glScissor(area.x, area.y, area.width, area.height);
    glEnable(GL_SCISSOR_TEST);
    glClear(what);
    glDisable(GL_SCISSOR_TEST);
}

} // namespace

void Renderer::draw(engine::Runtime& runtime, const GameView& view, glm::ivec2 drawableSize,
                    float deltaTime) {
    batch_.resetCounters();
    batch_.beginFrame();
    meshes_.resetCounters();
    pages_.beginFrame();
    glyphCache_.beginFrame();
    atlas_.beginFrame();
    walk_.collect(runtime);
    particles_.update(walk_.particles, deltaTime);

    cameras_.clear();
    for (const engine::Camera* camera : walk_.cameras) {
        CameraView cameraView = CameraView::of(*camera, view);
        if (cameraView.viewport.width > 0 && cameraView.viewport.height > 0)
            cameras_.push_back({cameraView, MeshPass::drawsSky(walk_, *camera)});
    }
    clearFrame(view, drawableSize);
    for (std::size_t i = 0; i < cameras_.size(); ++i)
        drawCamera(i);
    glViewport(view.x, view.y, view.width, view.height);
    interface_.draw(runtime, walk_, view);
}

void Renderer::clearFrame(const GameView& view, glm::ivec2 drawableSize) {
    // A software rasteriser clears a whole buffer almost for free but a scissored part at the cost
    // of drawing it, so one full clear takes the background that most needs it: the largest view
    // that shows its clear colour (a sky covers its camera's). Other clears are made only where
    // they show.
    base_ = -1;
    int largest = 0;
    for (std::size_t i = 0; i < cameras_.size(); ++i) {
        const Planned& c = cameras_[i];
        const int area = c.view.viewport.width * c.view.viewport.height;
        if (c.view.camera->clearsBackground && !c.sky && area > largest) {
            largest = area;
            base_ = static_cast<int>(i);
        }
    }
    const engine::Color bg = base_ >= 0 ? cameras_[static_cast<std::size_t>(base_)].view.camera->background
                                        : engine::Color{0, 0, 0, 1};
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, drawableSize.x, drawableSize.y);
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClearStencil(0);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (base_ < 0 || (view.width == drawableSize.x && view.height == drawableSize.y))
        return;
    // The bars stay black.
    glClearColor(0, 0, 0, 1);
    const GameView bars[] = {
        {0, 0, view.x, drawableSize.y},
        {view.x + view.width, 0, drawableSize.x - view.x - view.width, drawableSize.y},
        {view.x, 0, view.width, view.y},
        {view.x, view.y + view.height, view.width, drawableSize.y - view.y - view.height}};
    for (const GameView& bar : bars)
        if (bar.width > 0 && bar.height > 0)
            clearArea(bar, GL_COLOR_BUFFER_BIT);
}

void Renderer::drawCamera(std::size_t index) {
    const Planned& planned = cameras_[index];
    const CameraView& camera = planned.view;
    const GameView& v = camera.viewport;
    bool overlapsEarlier = false;
    for (std::size_t j = 0; j < index; ++j)
        overlapsEarlier = overlapsEarlier || overlaps(cameras_[j].view.viewport, v);
    GLbitfield clear = overlapsEarlier ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : 0;
    if (camera.camera->clearsBackground && !planned.sky &&
        (static_cast<int>(index) != base_ || overlapsEarlier)) {
        const engine::Color& bg = camera.camera->background;
        glClearColor(bg.r, bg.g, bg.b, 1);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    if (clear) {
        glDepthMask(GL_TRUE);
        glStencilMask(0xFF);
        clearArea(v, clear);
    }
    // The 3D view is shaded straight into the window at full size. On a software rasteriser it
    // costs mostly its triangles, and its pixels are as cheap as pixels get (a colour from the
    // corners and a depth test), so shading it into a smaller picture and stretching that over
    // the window costs more than the pixels it saves.
    glViewport(v.x, v.y, v.width, v.height);
    // A software rasteriser keeps every draw of a frame, and a copy of the state each one changed,
    // until the frame is handed over; handing each pass over as it ends holds one pass's worth at a
    // time, megabytes less at the peak, and shades no pixel twice.
    const bool drewMeshes = meshes_.draw(walk_, camera);
    if (drewMeshes)
        glFlush();
    world_.draw(walk_, camera, drewMeshes);
    glFlush();
}

FrameCounters Renderer::counters() const {
    FrameCounters c;
    c.drawCalls = batch_.drawCalls() + meshes_.drawCalls();
    c.batchStorage = batch_.storageCalls();
    c.meshInstances = meshes_.instances();
    c.meshTriangles = meshes_.triangles();
    c.meanMeshTriangles = meshes_.meanTriangles();
    c.objects = walk_.objectsVisited();
    c.particles = particles_.liveParticles();
    c.atlasPages = pages_.pageCount();
    c.glyphsRendered = glyphCache_.rendered();
    c.picturesRendered = atlas_.rendered();
    c.programsLoaded = programs_.loaded();
    c.programsCompiled = programs_.compiled();
    return c;
}

} // namespace app
