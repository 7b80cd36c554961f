/*
 * Lets a view be drawn into a smaller offscreen picture and then stretched over its place in the
 * window. begin sizes and binds the picture, the caller draws, and finish copies it back with the
 * size_ and viewport_ that begin stored, so finish belongs only after a begin that returned true.
 * Once the driver fails at either end, usable_ turns false and begin refuses from then on.
 */
#include "app/ScaledTarget.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

namespace app {

// 540 at 0.7 gives 378. A side is at least 1, even for an empty viewport, since GL needs some
// storage to attach.
glm::ivec2 scaledSize(const GameView& viewport, float scale) {
    auto side = [scale](int full) {
        return std::clamp(static_cast<int>(std::lround(static_cast<float>(full) * scale)), 1,
                          std::max(full, 1));
    };
    return {side(viewport.width), side(viewport.height)};
}

// Needs the GL context still current.
ScaledTarget::~ScaledTarget() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(1, &color_);
    glDeleteRenderbuffers(1, &depth_);
}

bool ScaledTarget::reserve(glm::ivec2 size) {
    if (size.x <= capacity_.x && size.y <= capacity_.y)
        return true;
    // Each side only grows: 300x500 and then 400x200 gives 400x500, so views of different shapes
    // can take turns without new storage. A smaller picture uses just the lower left part.
    capacity_ = glm::max(capacity_, size);
    if (!framebuffer_) {
        glGenFramebuffers(1, &framebuffer_);
        glGenRenderbuffers(1, &color_);
        glGenRenderbuffers(1, &depth_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, capacity_.x, capacity_.y);
    // The same format as the window's own depth and stencil, which a depth copy asks for.
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, capacity_.x, capacity_.y);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // The window is bound again whether or not this worked, so a caller told false can draw
    // straight into it.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        spdlog::warn("The 3D view is drawn at full size: the driver gives no offscreen picture to scale");
        usable_ = false;
    }
    return complete;
}

bool ScaledTarget::begin(const GameView& viewport, float scale) {
    if (!usable_)
        return false;
    size_ = scaledSize(viewport, scale);
    if (!reserve(size_))
        return false;
    viewport_ = viewport;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size_.x, size_.y);
    return true;
}

void ScaledTarget::finish() {
    // Only this copy's own faults count.
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    const GLint x1 = viewport_.x + viewport_.width, y1 = viewport_.y + viewport_.height;
    // Two copies, because GL allows linear filtering for colour only and rejects a blit that asks
    // for it with depth.
    glBlitFramebuffer(0, 0, size_.x, size_.y, viewport_.x, viewport_.y, x1, y1, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    // Depth is copied sample for sample: filtering it would mean nothing.
    glBlitFramebuffer(0, 0, size_.x, size_.y, viewport_.x, viewport_.y, x1, y1, GL_DEPTH_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(viewport_.x, viewport_.y, viewport_.width, viewport_.height);
    if (glGetError() != GL_NO_ERROR) {
        spdlog::warn("The 3D view is drawn at full size from now on: this driver cannot stretch it");
        usable_ = false;
    }
}

} // namespace app
