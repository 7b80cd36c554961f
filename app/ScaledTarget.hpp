#pragma once

#include "app/Letterbox.hpp"

#include <epoxy/gl.h>
#include <glm/glm.hpp>

namespace app {

// The pixels of a scaled-down view: `scale` of its width and height, at least one pixel each.
glm::ivec2 scaledSize(const GameView& viewport, float scale);

// An offscreen picture the 3D view is shaded into at a smaller size, then stretched over its
// viewport of the window, colour filtered and depth with it, so that flat art drawn after it still
// hides behind the meshes. Its buffers grow to the largest size asked and are kept.
class ScaledTarget {
public:
    ScaledTarget() = default;
    ~ScaledTarget();
    ScaledTarget(const ScaledTarget&) = delete;
    ScaledTarget& operator=(const ScaledTarget&) = delete;

    // Draws from here on go to the offscreen picture, with a viewport of its scaled size; false
    // (and the window's framebuffer still bound) when the driver refuses the buffers.
    bool begin(const GameView& viewport, float scale);
    // Stretches the picture over `viewport` of the window's framebuffer and binds that again.
    void finish();
    // False once a stretch failed on this driver; the view is then drawn at full size.
    bool usable() const { return usable_; }

private:
    bool reserve(glm::ivec2 size);

    GLuint framebuffer_ = 0;
    GLuint color_ = 0;
    GLuint depth_ = 0;
    glm::ivec2 capacity_{0, 0};
    glm::ivec2 size_{0, 0};
    GameView viewport_;
    bool usable_ = true;
};

} // namespace app
