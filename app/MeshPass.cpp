/*
 * Turns the scene's mesh renderers into GL draws for one camera. gather culls them, picks the
 * detail and sorts them into sky, opaque and translucent lists; uploadInstances then writes the
 * opaque and translucent instance data into one shared buffer, in list order. The draw methods
 * find their instances by position in those lists, so nothing may reorder them after the upload.
 * Sky, opaque and translucent are drawn in that order, and each step relies on GL state the one
 * before it leaves behind.
 */
#include "app/MeshPass.hpp"

#include "app/MeshDetail.hpp"
#include "app/Shaders.hpp"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>

#include <array>
#include <optional>

namespace app {

namespace {

glm::vec4 toVec4(const engine::Color& c) {
    return {c.r, c.g, c.b, c.a};
}

constexpr std::array<std::string_view, 3> paletteSlots = {"_Color1", "_Color2", "_Color3"};

glm::vec4 tintOf(const engine::Material& m) {
    glm::vec4 tint = toVec4(m.color("_Color"));
    // The first slot present wins and the rest are ignored. Alpha is multiplied too: a "_Color"
    // alpha of 0.5 with a slot alpha of 1 gives 0.5, which makes the draw translucent.
    for (std::string_view slot : paletteSlots)
        if (m.hasColor(slot))
            return tint * toVec4(m.color(slot));
    return tint;
}

// Planes of the view volume (Gribb and Hartmann): a sphere outside any of them is not seen.
struct Frustum {
    std::array<glm::vec4, 6> planes;
    explicit Frustum(const glm::mat4& m) {
        // After the transpose, t[i] is row i of the matrix. A visible point has -w <= x <= w in
        // clip space, and likewise for y and z, so each plane is the w row plus or minus another
        // row.
        const glm::mat4 t = glm::transpose(m);
        planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
        // Dividing by the normal's length makes the plane test give a distance in world units,
        // which can be compared with a radius.
        for (glm::vec4& p : planes)
            p /= glm::length(glm::vec3(p));
    }
    // The planes face inwards, so a centre 3 units outside a plane is rejected with radius 2 and
    // kept with radius 4. A sphere near a corner of the volume may pass without being in view,
    // which costs a draw but loses nothing.
    bool sees(const glm::vec3& centre, float radius) const {
        for (const glm::vec4& p : planes)
            if (glm::dot(glm::vec3(p), centre) + p.w < -radius)
                return false;
        return true;
    }
};

// The lengths of the first three columns are the scales along the object's axes. Scales of 1, 2
// and 3 give 3, so the scaled sphere still covers the mesh on its longest axis.
float largestAxis(const glm::mat4& m) {
    return std::max(
        {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

const glm::vec3 toLight = glm::normalize(glm::vec3(0.35f, 0.85f, -0.45f));

// Past this distance the fog has taken a lit surface's whole colour.
constexpr float fogDistance = 220.0f;

// Both the culling and the fog uniforms take their limit from here, so an object is dropped just
// where its fog is complete. A far clip of 1000 gives 220, and one of 100 gives 100.
float fogEnd(const CameraView& view) {
    return std::min(view.camera->farClip, fogDistance);
}

} // namespace

MeshPass::MeshPass(GlslDialect dialect, ProgramStore& programs, std::filesystem::path contentRoot)
    : meshProgram_("mesh", dialect, shaders::meshVertex, shaders::vertexColorFragment, programs),
      skyProgram_("sky", dialect, shaders::skyVertex, shaders::vertexColorFragment, programs),
      bank_(std::move(contentRoot)) {
    viewProjection_ = meshProgram_.uniform("uViewProjection");
    cameraPosition_ = meshProgram_.uniform("uCameraPosition");
    toLight_ = meshProgram_.uniform("uToLight");
    fogColor_ = meshProgram_.uniform("uFogColor");
    fogRange_ = meshProgram_.uniform("uFogRange");
    skyMatrix_ = skyProgram_.uniform("uSkyMatrix");
    skyBottom_ = skyProgram_.uniform("uBottom");
    skyTop_ = skyProgram_.uniform("uTop");
    skyHiddenBelowSlot_ = skyProgram_.uniform("uHiddenBelow");
    // The instance buffer needs a current GL context, here and again when it is deleted.
    glGenBuffers(1, &instanceBuffer_);
    // The lists are cleared and refilled on each draw, so reserved space is used again and they
    // grow past it only in larger scenes.
    opaque_.reserve(1024);
    ordered_.reserve(1024);
    groups_.reserve(128);
    translucent_.reserve(64);
    instanceData_.reserve(1024);
}

// Only the instance buffer is deleted here; the mesh bank deletes its own GL objects as a member,
// after this body, so the context has to last until then.
MeshPass::~MeshPass() {
    glDeleteBuffers(1, &instanceBuffer_);
}

// Reads only the scene, without loading a mesh, so it can be asked before anything is drawn. A
// renderer without a material does not count, as gather treats it as a plain one.
bool MeshPass::drawsSky(const SceneWalk& walk, const engine::Camera& camera) {
    for (const auto& item : walk.meshes)
        if (item.component->visible && camera.sees(item.layer) && item.component->sharedMaterial &&
            item.component->sharedMaterial->shader == "sky" && !item.component->mesh.empty())
            return true;
    return false;
}

void MeshPass::gather(const SceneWalk& walk, const CameraView& view) {
    opaque_.clear();
    translucent_.clear();
    skies_.clear();
    const Frustum frustum(view.viewProjection);
    const float fogLimit = fogEnd(view);
    for (const auto& item : walk.meshes) {
        const engine::MeshRenderer& renderer = *item.component;
        // This test comes before the bank lookup, so a mesh that is hidden or on an unseen layer
        // is not loaded for it. The frustum test has to come after, since it needs the loaded
        // mesh's sphere.
        if (!renderer.visible || !view.camera->sees(item.layer))
            continue;
        const GpuMesh* mesh = bank_.find(renderer.mesh);
        if (!mesh)
            continue;
        static const engine::Material plain("default");
        const engine::Material& material = renderer.sharedMaterial ? *renderer.sharedMaterial : plain;
        if (material.shader == "sky") {
            // Skies skip the culling below: they are drawn around the camera, wherever the object
            // stands.
            skies_.push_back(
                {mesh, item.world, toVec4(material.color("_Color1")), toVec4(material.color("_Color2"))});
            continue;
        }
        const glm::vec3 centre = glm::vec3(item.world * glm::vec4(mesh->center, 1));
        const float scale = largestAxis(item.world);
        const float radius = mesh->radius * scale;
        // What lies wholly in the fog is not drawn: the far clip reaches well past it.
        if (glm::length(centre - view.position) - radius > fogLimit || !frustum.sees(centre, radius))
            continue;
        const float depth = view.distanceTo(centre);
        // The version is chosen before sorting, so near and far versions of one mesh have
        // different addresses and land in separate groups.
        const GpuMesh& drawn = meshForDistance(*mesh, scale, view.pixelsPerUnit(depth));
        // A negative determinant means an odd number of mirrored axes, which reverses the winding.
        // Scale (-1, 1, 1) gives -1 and is mirrored; (-1, -1, 1) gives 1 and is not.
        Draw draw{&drawn, glm::determinant(glm::mat3(item.world)) < 0, depth, {}};
        draw.instance.model = item.world;
        draw.instance.tint = tintOf(material);
        draw.instance.rim = glm::vec4(0);
        draw.instance.lit = material.shader == "unlit" ? 0.0f : 1.0f;
        if (material.shader == "rim") {
            const glm::vec4 rim = toVec4(material.color("_RimColor"));
            // The tint moves 60% of the way to the rim colour: a red rim (1, 0, 0) multiplies it
            // by (1, 0.4, 0.4). Alpha is multiplied by 1, so a rim does not change which list the
            // draw goes to.
            draw.instance.tint *= glm::vec4(glm::mix(glm::vec3(1), glm::vec3(rim), 0.6f), 1);
            draw.instance.rim = glm::vec4(glm::vec3(rim), 0.9f);
        }
        (draw.instance.tint.a < 0.999f ? translucent_ : opaque_).push_back(draw);
    }
    // Sorting by mesh, then mirroring, then depth puts draws that can share one instanced call
    // side by side, nearest first. The order of mesh addresses means nothing beyond bringing equal
    // ones together.
    std::sort(opaque_.begin(), opaque_.end(), [](const Draw& a, const Draw& b) {
        if (a.mesh != b.mesh)
            return a.mesh < b.mesh;
        if (a.mirrored != b.mirrored)
            return a.mirrored < b.mirrored;
        return a.depth < b.depth;
    });
    // Groups go front to back by their nearest instance, so what is near fills the depth buffer
    // first and the rasteriser skips shading most of what lies behind it.
    groups_.clear();
    // Each group is a half-open range: meshes A, A, B give {0, 2} and {2, 3}.
    for (std::size_t first = 0; first < opaque_.size();) {
        std::size_t last = first + 1;
        while (last < opaque_.size() && opaque_[last].mesh == opaque_[first].mesh &&
               opaque_[last].mirrored == opaque_[first].mirrored)
            ++last;
        groups_.push_back({first, last});
        first = last;
    }
    // A group's first entry is its nearest because of the depth order set above.
    std::sort(groups_.begin(), groups_.end(), [this](const Group& a, const Group& b) {
        return opaque_[a.first].depth < opaque_[b.first].depth;
    });
    // Groups hold positions in opaque_, so the new order is built in a second list and swapped in.
    // The swap also keeps both lists' storage for the next call.
    ordered_.clear();
    for (const Group& g : groups_)
        ordered_.insert(ordered_.end(), opaque_.begin() + static_cast<std::ptrdiff_t>(g.first),
                        opaque_.begin() + static_cast<std::ptrdiff_t>(g.last));
    opaque_.swap(ordered_);
    // Blending mixes with what is already drawn, so the farthest has to come first.
    std::sort(translucent_.begin(), translucent_.end(),
              [](const Draw& a, const Draw& b) { return a.depth > b.depth; });
    // This needs the finished sky and opaque lists.
    findSkyCut(view);
}

void MeshPass::findSkyCut(const CameraView& view) {
    // Most of the dome below the horizon ends up under the ground, and each of its pixels still
    // costs a software rasteriser. The part there is all one colour, so it is drawn only down to
    // where an opaque floor under the camera surely hides it.
    skyHiddenBelow_ = noCut;
    if (skies_.empty())
        return;
    const std::optional<Headings> headings = viewHeadings(glm::inverse(view.viewProjection));
    if (!headings)
        return;
    // One floor is enough to hide the sky, so the smallest slope wins. Only opaque draws that
    // survived culling are asked, as a floor that is not drawn, or can be seen through, hides
    // nothing.
    for (const Draw& d : opaque_)
        if (d.mesh->floor.fillsFootprint)
            if (const std::optional<PlacedFloor> floor = placeFloor(d.mesh->floor, d.instance.model))
                skyHiddenBelow_ = std::min(skyHiddenBelow_, hiddenBelowSlope(view.position, *floor, *headings,
                                                                             view.camera->farClip));
}

void MeshPass::uploadInstances() {
    // Opaque instances come first and translucent ones follow, so translucent draw i reads entry
    // opaque_.size() + i. drawOpaque and drawTranslucent both count on this.
    instanceData_.clear();
    for (const Draw& d : opaque_)
        instanceData_.push_back(d.instance);
    for (const Draw& d : translucent_)
        instanceData_.push_back(d.instance);
    // The sky's VAO has the instance attributes enabled too, so the buffer is never left empty.
    if (instanceData_.empty())
        instanceData_.push_back({});
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(MeshInstance)),
                 instanceData_.data(), GL_STREAM_DRAW);
}

bool MeshPass::draw(const SceneWalk& walk, const CameraView& view) {
    gather(walk, view);
    if (opaque_.empty() && translucent_.empty() && skies_.empty())
        return false;
    uploadInstances();
    // glUniform calls act on the program in use, so the mesh program is selected before its values
    // are set.
    glUseProgram(meshProgram_.id());
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    glUniform3fv(cameraPosition_, 1, glm::value_ptr(view.position));
    glUniform3fv(toLight_, 1, glm::value_ptr(toLight));
    // Far scenery fades into the horizon colour, which hides where the track ends.
    const engine::Color bg = view.camera->background;
    const glm::vec3 fog = skies_.empty() ? glm::vec3(bg.r, bg.g, bg.b) : glm::vec3(skies_.front().bottom);
    const float far = fogEnd(view);
    glUniform3fv(fogColor_, 1, glm::value_ptr(fog));
    // With a far clip of 220 or more the range is 66 to 220.
    glUniform2f(fogRange_, far * 0.3f, far);
    drawSky(view);
    drawOpaque(view);
    drawTranslucent();
    glBindVertexArray(0);
    return true;
}

// Sets all the state it needs, since drawSky turns the depth test and culling off. It runs even
// with no opaque draws, and drawTranslucent relies on the depth test it leaves on and the culling
// it leaves off.
void MeshPass::drawOpaque(const CameraView&) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // gather leaves one run for each pair of mesh and mirroring, so this scan finds the same
    // groups again.
    for (std::size_t first = 0; first < opaque_.size();) {
        std::size_t last = first + 1;
        while (last < opaque_.size() && opaque_[last].mesh == opaque_[first].mesh &&
               opaque_[last].mirrored == opaque_[first].mirrored)
            ++last;
        const GpuMesh& mesh = *opaque_[first].mesh;
        // The view mirrors Z, so what the art winds anticlockwise arrives clockwise; a mirrored
        // object flips it back.
        glFrontFace(opaque_[first].mirrored ? GL_CCW : GL_CW);
        glBindVertexArray(mesh.vao);
        // The draw call counts instances from 0, so the attributes are pointed at the group's
        // first entry instead.
        MeshBank::bindInstances(instanceBuffer_, first * sizeof(MeshInstance));
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(last - first));
        ++drawCalls_;
        instances_ += static_cast<int>(last - first);
        // 36 indices drawn for 10 instances count as 12 * 10 = 120 triangles.
        triangles_ += mesh.indexCount / 3 * static_cast<int>(last - first);
        first = last;
    }
    glDisable(GL_CULL_FACE);
}

void MeshPass::drawSky(const CameraView& view) {
    if (skies_.empty())
        return;
    // The sky goes first, a plain fill under everything: its pixels cost less written outright
    // than turned away by the depth test after the scene, and the scene then covers them.
    glUseProgram(skyProgram_.id());
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // Dropping the camera's translation here, and the sky's own position below, keeps the dome
    // centred on the camera however far it moves.
    const glm::mat4 rotationOnly = glm::mat4(glm::mat3(view.view));
    for (const Sky& sky : skies_) {
        const glm::mat3 placed(sky.world);
        const glm::mat4 m = view.projection * rotationOnly * glm::mat4(placed);
        glUniformMatrix4fv(skyMatrix_, 1, GL_FALSE, glm::value_ptr(m));
        // A few spare pixels cover rounding where the ground's far edge meets the sky.
        const float slope = slopeInDome(skyHiddenBelow_ * 1.05f, placed);
        glUniform1f(skyHiddenBelowSlot_, slope);
        glUniform4fv(skyBottom_, 1, glm::value_ptr(sky.bottom));
        glUniform4fv(skyTop_, 1, glm::value_ptr(sky.top));
        glBindVertexArray(sky.mesh->vao);
        // The draw is not instanced, but the VAO's instance attributes are enabled and need a
        // valid source. Entry 0 always exists, as uploadInstances never leaves the buffer empty.
        MeshBank::bindInstances(instanceBuffer_, 0);
        glDrawElements(GL_TRIANGLES, sky.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
        ++drawCalls_;
        triangles_ += sky.mesh->indexCount / 3;
    }
    glDepthMask(GL_TRUE);
    // The uniforms set in draw belong to the mesh program, and the draws that follow expect it to
    // be in use.
    glUseProgram(meshProgram_.id());
}

void MeshPass::drawTranslucent() {
    if (translucent_.empty())
        return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Translucent meshes are still tested against the opaque depth but write none, so they do not
    // cut holes in one another.
    glDepthMask(GL_FALSE);
    // One call for each draw keeps the far-to-near order, even where the same mesh comes up again
    // later.
    for (std::size_t i = 0; i < translucent_.size(); ++i) {
        const Draw& d = translucent_[i];
        glBindVertexArray(d.mesh->vao);
        MeshBank::bindInstances(instanceBuffer_, (opaque_.size() + i) * sizeof(MeshInstance));
        glDrawElementsInstanced(GL_TRIANGLES, d.mesh->indexCount, GL_UNSIGNED_INT, nullptr, 1);
        ++drawCalls_;
        ++instances_;
        triangles_ += d.mesh->indexCount / 3;
    }
    // glClear obeys the depth mask too, so leaving it off would keep a later depth clear from
    // working.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

} // namespace app
