#pragma once

#include <string_view>

// Shader bodies without their version line (ShaderProgram adds it for desktop GL 3.3 or GLES 3.0).
// Only features both accept: explicit attribute locations, no uniform blocks bound by layout, no
// integer textures, one colour output.
namespace app::shaders {

// Attribute locations shared by the mesh VAOs and the mesh program.
enum MeshAttribute : unsigned {
    meshPosition = 0,
    meshNormal = 1,
    meshColor = 2,
    meshModel = 3, // four columns: 3..6
    meshTint = 7,
    meshRim = 8,
    meshLit = 9,
};

enum BatchAttribute : unsigned { batchPosition = 0, batchColor = 1, batchUv = 2 };

// The colour blended between the corners, as it comes: meshes, sky and 2D shapes do all their
// work per corner, since pixels are what a software rasteriser pays for. Shapes carry their colour
// in the vertices; sampling a white texture for them would only cost.
inline constexpr std::string_view vertexColorFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// Flat-shaded meshes, one instance per renderer: lit, lit with a rim light, or unlit. The art's
// faces carry their own normals, so lighting each corner gives the same flat faces as lighting
// each pixel would, and the fragment stage is left with nothing to compute: on a software
// rasteriser pixels are what costs.
inline constexpr std::string_view meshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aTint;
layout(location = 8) in vec4 aRim;
layout(location = 9) in float aLit;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uToLight;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 vColor;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vec3 c0 = aModel0.xyz;
    vec3 c1 = aModel1.xyz;
    vec3 c2 = aModel2.xyz;
    // The cofactor matrix keeps normals perpendicular under non-uniform scale; a mirroring
    // scale would turn them inward, so the determinant's sign turns them back.
    mat3 cofactor = mat3(cross(c1, c2), cross(c2, c0), cross(c0, c1));
    float handedness = dot(c0, cross(c1, c2)) < 0.0 ? -1.0 : 1.0;
    vec3 n = normalize(cofactor * aNormal * handedness);
    vec4 albedo = aColor * aTint;
    vec3 toEye = uCameraPosition - world.xyz;
    float distanceToEye = length(toEye);
    float diffuse = max(dot(n, uToLight), 0.0);
    vec3 ambient = mix(vec3(0.36, 0.34, 0.40), vec3(0.58, 0.62, 0.72), 0.5 + 0.5 * n.y);
    vec3 lit = albedo.rgb * (ambient + vec3(0.62, 0.58, 0.52) * diffuse);
    float rim = 1.0 - max(dot(n, toEye / max(distanceToEye, 0.0001)), 0.0);
    lit += aRim.rgb * (aRim.a * rim * rim * rim);
    float fog = clamp((distanceToEye - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    lit = mix(lit, uFogColor, fog * fog);
    vColor = vec4(mix(albedo.rgb, lit, aLit), albedo.a);
    gl_Position = uViewProjection * world;
}
)";

// The sky dome, centred on the camera and pushed to the far plane, drawn under the whole scene
// without touching its depth. Vertex alpha carries the height 0..1 of the gradient, blended per corner: the
// dome has corners enough for a smooth sky, and its pixels then cost nothing to shade. Below the
// horizon the dome is all the bottom colour; its corners there are raised to uHiddenBelow (drop
// over distance), past which the ground hides it, so the hidden part is never rasterised.
inline constexpr std::string_view skyVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
uniform mat4 uSkyMatrix;
uniform vec4 uBottom;
uniform vec4 uTop;
uniform float uHiddenBelow;
out vec4 vColor;
void main() {
    vColor = vec4(mix(uBottom.rgb, uTop.rgb, smoothstep(0.0, 1.0, aColor.a)), 1.0);
    vec3 p = aPosition;
    p.y = max(p.y, -uHiddenBelow * length(p.xz));
    vec4 clip = uSkyMatrix * vec4(p, 1.0);
    gl_Position = clip.xyww;
}
)";

// 2D art, lines, particles and interface: vertices already in world (or pixel) space.
inline constexpr std::string_view batchVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec2 vUv;
void main() {
    vColor = aColor;
    vUv = aUv;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr std::string_view textureFragment = R"(
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

} // namespace app::shaders
