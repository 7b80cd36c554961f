#pragma once

#include "app/CameraView.hpp"
#include "app/MeshBank.hpp"
#include "app/SceneWalk.hpp"
#include "app/ShaderProgram.hpp"

#include <filesystem>
#include <vector>

namespace app {

// The 3D part of a camera's picture: first the sky, then opaque meshes grouped by mesh and drawn
// instanced, the groups front to back; then see-through meshes back to front. The sky is drawn
// down to where the ground hides it. Material colours: "_Color" tints every look (times the
// first of "_Color1".."_Color3" a renderer has, its palette slot); "rim" adds "_RimColor" as a
// tint and an edge light; "sky" is a gradient from "_Color1" at the horizon to "_Color2"
// overhead; "unlit" skips lighting.
class MeshPass {
public:
    MeshPass(GlslDialect dialect, ProgramStore& programs, std::filesystem::path contentRoot);
    ~MeshPass();
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;

    // Returns whether anything was drawn (later passes then test against its depth).
    bool draw(const SceneWalk& walk, const CameraView& view);
    // Whether the camera sees a sky, which then covers everything its scene leaves empty.
    static bool drawsSky(const SceneWalk& walk, const engine::Camera& camera);

    int drawCalls() const { return drawCalls_; }
    int instances() const { return instances_; }
    int triangles() const { return triangles_; }
    // Triangles a frame, over every frame drawn since the start.
    double meanTriangles() const {
        return frames_ > 0 ? static_cast<double>(trianglesBefore_ + triangles_) / frames_ : 0.0;
    }
    // Called as each frame starts.
    void resetCounters() {
        trianglesBefore_ += triangles_;
        ++frames_;
        drawCalls_ = 0;
        instances_ = 0;
        triangles_ = 0;
    }

private:
    struct Draw {
        const GpuMesh* mesh;
        bool mirrored;
        float depth;
        MeshInstance instance;
    };
    struct Sky {
        const GpuMesh* mesh;
        glm::mat4 world;
        glm::vec4 bottom;
        glm::vec4 top;
    };

    void gather(const SceneWalk& walk, const CameraView& view);
    void drawOpaque(const CameraView& view);
    void findSkyCut(const CameraView& view);
    void drawSky(const CameraView& view);
    void drawTranslucent();
    void uploadInstances();

    ShaderProgram meshProgram_;
    ShaderProgram skyProgram_;
    GLint viewProjection_ = -1, cameraPosition_ = -1, toLight_ = -1, fogColor_ = -1, fogRange_ = -1;
    GLint skyMatrix_ = -1, skyBottom_ = -1, skyTop_ = -1, skyHiddenBelowSlot_ = -1;
    float skyHiddenBelow_ = noCut; // slope below the horizon past which the ground hides the sky
    MeshBank bank_;
    GLuint instanceBuffer_ = 0;
    std::vector<Draw> opaque_;
    std::vector<Draw> translucent_;
    struct Group {
        std::size_t first;
        std::size_t last;
    };
    std::vector<Sky> skies_;
    std::vector<Group> groups_;
    std::vector<Draw> ordered_;
    std::vector<MeshInstance> instanceData_;
    int drawCalls_ = 0;
    int instances_ = 0;
    int triangles_ = 0;
    long long trianglesBefore_ = 0;
    long long frames_ = 0;
};

} // namespace app
