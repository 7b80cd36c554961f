#!/usr/bin/env python3
"""Writes the far versions of the game's meshes into their glTF files.

For every mesh listed in FAR below, a simpler mesh "<name>.far" is made by collapsing edges where
they change the shape least, and stored in the same .gltf/.bin beside the full one, with the
largest distance between the two surfaces (in the mesh's own units) as `extras.error`. The game
draws the far mesh once that distance covers less than a pixel on screen. A second scene,
"far", holds the same node tree as the first with the far meshes, so a 3D tool shows both.

Static scenery standing on the ground (STANDING) also loses, in its full and far versions, the
faces that no camera above the ground can see: those lying at the ground facing down, and those
wholly below it.

Run it again after changing a full mesh: it replaces the far meshes it wrote before.
    scripts/far_meshes.py [content/art]
"""

import heapq
import json
import math
import os
import struct
import sys

# Mesh name -> share of its triangles its far version keeps. Each share was chosen by the
# triangles a frame it saves in play, where a far version that strays more is drawn only further
# away. Meshes left out (the obstacle wall) gained nothing from one.
FAR = {
    "figure.gltf": {"pelvis": 0.2, "torso": 0.2, "head": 0.15, "hair": 0.2, "upperArm": 0.2,
                    "forearm": 0.2, "fist": 0.2, "thigh": 0.1, "shin": 0.1, "foot": 0.15},
    "building.gltf": {"block": 0.7, "tower": 0.6, "stepped": 0.7, "windows": 0.2},
    "prop.gltf": {"lamp": 0.4, "crate": 0.3, "barrier": 0.4, "tree": 0.7, "bench": 0.15,
                  "cone": 0.4},
    "track.gltf": {"road": 0.7},
}

STANDING = {
    "building.gltf": {"block", "tower", "stepped"},
    "prop.gltf": {"lamp", "crate", "barrier", "tree", "bench", "cone"},
}

GROUND = 1e-4


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def scale(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def length(a):
    return math.sqrt(dot(a, a))


def face_normal(p, q, r):
    n = cross(sub(q, p), sub(r, p))
    size = length(n)
    return (scale(n, 1 / size), size / 2) if size > 1e-12 else ((0.0, 0.0, 0.0), 0.0)


# --- glTF reading and writing ---------------------------------------------------------------

FORMATS = {5126: "f", 5125: "I", 5123: "H", 5121: "B"}
WIDTHS = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4}


def read_accessor(doc, data, index):
    accessor = doc["accessors"][index]
    view = doc["bufferViews"][accessor["bufferView"]]
    fmt = FORMATS[accessor["componentType"]]
    width = WIDTHS[accessor["type"]]
    size = struct.calcsize(fmt)
    stride = view.get("byteStride", size * width)
    start = view.get("byteOffset", 0) + accessor.get("byteOffset", 0)
    values = [struct.unpack_from("<" + fmt * width, data, start + i * stride)
              for i in range(accessor["count"])]
    if accessor.get("normalized"):
        top = float((1 << (8 * size)) - 1)
        values = [tuple(v / top for v in value) for value in values]
    return values


def read_mesh(doc, data, mesh):
    """The mesh's triangles as (corner positions, colour), and its material index."""
    triangles = []
    material = None
    for primitive in mesh["primitives"]:
        attributes = primitive["attributes"]
        positions = read_accessor(doc, data, attributes["POSITION"])
        colours = (read_accessor(doc, data, attributes["COLOR_0"]) if "COLOR_0" in attributes
                   else [(1.0, 1.0, 1.0, 1.0)] * len(positions))
        indices = ([i[0] for i in read_accessor(doc, data, primitive["indices"])]
                   if "indices" in primitive else list(range(len(positions))))
        material = primitive.get("material", material)
        for t in range(0, len(indices) - 2, 3):
            corners = indices[t:t + 3]
            colour = colours[corners[0]]
            if len(colour) == 3:
                colour = colour + (1.0,)
            triangles.append(([positions[i] for i in corners], colour))
    return triangles, material


def append_view(doc, blob, payload, target):
    while len(blob) % 4:
        blob.append(0)
    doc["bufferViews"].append({"buffer": 0, "byteOffset": len(blob), "byteLength": len(payload),
                               "target": target})
    blob.extend(payload)
    return len(doc["bufferViews"]) - 1


def append_accessor(doc, blob, values, kind, component, target):
    fmt = FORMATS[component]
    payload = b"".join(struct.pack("<" + fmt * len(v), *v) for v in values)
    accessor = {"bufferView": append_view(doc, blob, payload, target), "componentType": component,
                "count": len(values), "type": kind}
    if kind == "VEC3" and component == 5126:
        accessor["min"] = [min(v[i] for v in values) for i in range(3)]
        accessor["max"] = [max(v[i] for v in values) for i in range(3)]
    doc["accessors"].append(accessor)
    return len(doc["accessors"]) - 1


def write_primitive(doc, blob, triangles, material):
    positions, normals, colours = [], [], []
    for corners, colour in triangles:
        normal, _ = face_normal(*corners)
        for corner in corners:
            positions.append(tuple(round(c, 6) for c in corner))
            normals.append(tuple(round(c, 6) for c in normal))
            colours.append(colour)
    primitive = {
        "attributes": {
            "POSITION": append_accessor(doc, blob, positions, "VEC3", 5126, 34962),
            "NORMAL": append_accessor(doc, blob, normals, "VEC3", 5126, 34962),
            "COLOR_0": append_accessor(doc, blob, colours, "VEC4", 5126, 34962),
        },
        "indices": append_accessor(doc, blob, [(i,) for i in range(len(positions))], "SCALAR",
                                   5125, 34963),
        "mode": 4,
    }
    if material is not None:
        primitive["material"] = material
    return primitive


def repack(doc, data, meshes):
    """Writes the buffer again holding only what `meshes` use, each mesh's accessors together."""
    blob = bytearray()
    old_accessors = doc["accessors"]
    old_views = doc["bufferViews"]
    doc["accessors"], doc["bufferViews"] = [], []
    for mesh in meshes:
        for primitive in mesh["primitives"]:
            fields = list(primitive["attributes"].items())
            if "indices" in primitive:
                fields.append(("indices", primitive["indices"]))
            for name, index in sorted(fields, key=lambda field: field[1]):
                accessor = dict(old_accessors[index])
                view = old_views[accessor.pop("bufferView")]
                start = view.get("byteOffset", 0) + accessor.pop("byteOffset", 0)
                width = struct.calcsize(FORMATS[accessor["componentType"]]) * WIDTHS[accessor["type"]]
                stride = view.get("byteStride", width)
                payload = b"".join(data[start + i * stride:start + i * stride + width]
                                   for i in range(accessor["count"]))
                accessor["bufferView"] = append_view(doc, blob, payload, view.get("target", 34962))
                doc["accessors"].append(accessor)
                new = len(doc["accessors"]) - 1
                if name == "indices":
                    primitive["indices"] = new
                else:
                    primitive["attributes"][name] = new
    return blob


# --- faces no camera sees -------------------------------------------------------------------

def unseen(corners):
    normal, _ = face_normal(*corners)
    highest = max(c[1] for c in corners)
    return highest < -GROUND or (highest <= GROUND and normal[1] < -0.99)


def drop_unseen(doc, blob, mesh):
    """Leaves the unseen triangles out of the mesh's indices; its vertices stay as they are."""
    dropped = 0
    for primitive in mesh["primitives"]:
        positions = read_accessor(doc, blob, primitive["attributes"]["POSITION"])
        indices = ([i[0] for i in read_accessor(doc, blob, primitive["indices"])]
                   if "indices" in primitive else list(range(len(positions))))
        kept = []
        for t in range(0, len(indices) - 2, 3):
            corners = indices[t:t + 3]
            if unseen([positions[i] for i in corners]):
                dropped += 1
            else:
                kept.extend((i,) for i in corners)
        primitive["indices"] = append_accessor(doc, blob, kept, "SCALAR", 5125, 34963)
    return dropped


# --- simplifying ----------------------------------------------------------------------------

def plane_quadric(normal, point, weight):
    a, b, c = normal
    d = -dot(normal, point)
    return [weight * v for v in (a * a, a * b, a * c, a * d, b * b, b * c, b * d, c * c, c * d, d * d)]


def quadric_cost(q, p):
    x, y, z = p
    return (q[0] * x * x + 2 * q[1] * x * y + 2 * q[2] * x * z + 2 * q[3] * x + q[4] * y * y
            + 2 * q[5] * y * z + 2 * q[6] * y + q[7] * z * z + 2 * q[8] * z + q[9])


def chroma(colour):
    total = colour[0] + colour[1] + colour[2]
    return tuple(c / total for c in colour[:3]) if total > 1e-6 else (0.0, 0.0, 0.0)


def simplify(triangles, keep):
    """Collapses edges, cheapest first, until `keep` of the triangles are left. The shape's edges,
    open borders and borders between colours (not mere shades) are held by extra planes."""
    points, ids = [], {}
    faces = []
    for corners, colour in triangles:
        vertex = []
        for corner in corners:
            key = tuple(round(c, 5) for c in corner)
            if key not in ids:
                ids[key] = len(points)
                points.append(corner)
            vertex.append(ids[key])
        if len(set(vertex)) == 3:
            faces.append([vertex, colour, True])
    target = max(4, int(round(len(faces) * keep)))
    size = max(max(p[i] for p in points) - min(p[i] for p in points) for i in range(3))
    quadrics = [[0.0] * 10 for _ in points]
    around = [set() for _ in points]
    edge_faces = {}
    for index, (vertex, colour, _) in enumerate(faces):
        normal, area = face_normal(*(points[v] for v in vertex))
        for v in vertex:
            around[v].add(index)
            quadrics[v] = [a + b for a, b in zip(quadrics[v], plane_quadric(normal, points[v], area))]
        for k in range(3):
            edge = tuple(sorted((vertex[k], vertex[(k + 1) % 3])))
            edge_faces.setdefault(edge, []).append(index)
    for (u, v), shared in edge_faces.items():
        colours = {chroma(faces[f][1]) for f in shared}
        held = len(shared) == 1 or max(length(sub(a, b)) for a in colours for b in colours) > 0.02
        if not held:
            continue
        side = sub(points[v], points[u])
        for f in shared:
            normal, _ = face_normal(*(points[w] for w in faces[f][0]))
            across = cross(side, normal)
            if length(across) < 1e-12:
                continue
            q = plane_quadric(scale(across, 1 / length(across)), points[u], dot(side, side) * 10)
            for w in (u, v):
                quadrics[w] = [a + b for a, b in zip(quadrics[w], q)]

    alive_faces = len(faces)
    version = [0] * len(points)
    heap = []

    def neighbours(v):
        return {w for f in around[v] for w in faces[f][0] if w != v}

    def push(u, v):
        # The edge goes to one of its ends or its middle, whichever strays least from the planes.
        q = [a + b for a, b in zip(quadrics[u], quadrics[v])]
        options = [points[u], points[v], scale(add(points[u], points[v]), 0.5)]
        cost, place = min((quadric_cost(q, p), p) for p in options)
        heapq.heappush(heap, (cost, u, v, version[u], version[v], place))

    for u, v in edge_faces:
        push(u, v)

    def collapse_keeps_shape(u, v, place):
        shared = around[u] & around[v]
        if len(neighbours(u) & neighbours(v)) != len(shared):
            return False
        for f in (around[u] | around[v]) - shared:
            corners = [place if w in (u, v) else points[w] for w in faces[f][0]]
            before, _ = face_normal(*(points[w] for w in faces[f][0]))
            after, area = face_normal(*corners)
            if area < 1e-4 * size * size or dot(before, after) < 0.3:
                return False
        return True

    while alive_faces > target and heap:
        cost, u, v, stamp_u, stamp_v, place = heapq.heappop(heap)
        if version[u] != stamp_u or version[v] != stamp_v or not (around[u] & around[v]):
            continue
        if not collapse_keeps_shape(u, v, place):
            continue
        shared = around[u] & around[v]
        for f in shared:
            faces[f][2] = False
            for w in faces[f][0]:
                around[w].discard(f)
        alive_faces -= len(shared)
        for f in around[v]:
            faces[f][0] = [u if w == v else w for w in faces[f][0]]
        around[u] |= around[v]
        around[v] = set()
        points[u] = place
        quadrics[u] = [a + b for a, b in zip(quadrics[u], quadrics[v])]
        version[u] += 1
        version[v] += 1
        for w in neighbours(u):
            push(u, w)
    return [([points[w] for w in vertex], colour) for vertex, colour, alive in faces if alive]


# --- how far the far version strays -------------------------------------------------------

def point_triangle_distance(p, a, b, c):
    ab, ac, ap = sub(b, a), sub(c, a), sub(p, a)
    d1, d2 = dot(ab, ap), dot(ac, ap)
    if d1 <= 0 and d2 <= 0:
        return length(ap)
    bp = sub(p, b)
    d3, d4 = dot(ab, bp), dot(ac, bp)
    if d3 >= 0 and d4 <= d3:
        return length(bp)
    vc = d1 * d4 - d3 * d2
    if vc <= 0 and d1 >= 0 and d3 <= 0:
        return length(sub(p, add(a, scale(ab, d1 / (d1 - d3)))))
    cp = sub(p, c)
    d5, d6 = dot(ab, cp), dot(ac, cp)
    if d6 >= 0 and d5 <= d6:
        return length(cp)
    vb = d5 * d2 - d1 * d6
    if vb <= 0 and d2 >= 0 and d6 <= 0:
        return length(sub(p, add(a, scale(ac, d2 / (d2 - d6)))))
    va = d3 * d6 - d5 * d4
    if va <= 0 and (d4 - d3) >= 0 and (d5 - d6) >= 0:
        w = (d4 - d3) / ((d4 - d3) + (d5 - d6))
        return length(sub(p, add(b, scale(sub(c, b), w))))
    n = cross(ab, ac)
    return abs(dot(ap, n)) / length(n)


def samples(triangles, per_side=4):
    for (a, b, c), _ in triangles:
        for i in range(per_side + 1):
            for j in range(per_side + 1 - i):
                u, v = i / per_side, j / per_side
                yield add(a, add(scale(sub(b, a), u), scale(sub(c, a), v)))


def stray(one, other):
    """The largest distance from a point of either surface to the other, sampled."""
    def reach(source, target):
        corners = [t[0] for t in target]
        return max(min(point_triangle_distance(p, *c) for c in corners) for p in samples(source))
    return max(reach(one, other), reach(other, one))


# --- the files ------------------------------------------------------------------------------

def far_tree(doc, node_index, far_mesh_of):
    node = doc["nodes"][node_index]
    copy = {k: v for k, v in node.items() if k in ("translation", "rotation", "scale", "matrix")}
    copy["name"] = node.get("name", "node") + ".far"
    mesh = node.get("mesh")
    if mesh is not None:
        copy["mesh"] = far_mesh_of.get(mesh, mesh)
    children = [far_tree(doc, child, far_mesh_of) for child in node.get("children", [])]
    if children:
        copy["children"] = children
    doc["nodes"].append(copy)
    return len(doc["nodes"]) - 1


def rewrite(folder, file_name):
    gltf_path = os.path.join(folder, file_name)
    with open(gltf_path) as f:
        doc = json.load(f)
    bin_path = os.path.join(folder, doc["buffers"][0]["uri"])
    with open(bin_path, "rb") as f:
        data = f.read()

    # What an earlier run wrote goes first, so that the far meshes are made from the full ones.
    doc["meshes"] = [m for m in doc["meshes"] if not m["name"].endswith(".far")]
    scenes = [s for s in doc["scenes"] if s.get("name") != "far"]
    doc["scenes"] = scenes
    reachable, stack = set(), [n for s in scenes for n in s["nodes"]]
    while stack:
        n = stack.pop()
        reachable.add(n)
        stack.extend(doc["nodes"][n].get("children", []))
    renumber = {old: new for new, old in enumerate(sorted(reachable))}
    doc["nodes"] = [doc["nodes"][n] for n in sorted(reachable)]
    for node in doc["nodes"]:
        if "children" in node:
            node["children"] = [renumber[c] for c in node["children"]]
    for scene in scenes:
        scene["nodes"] = [renumber[n] for n in scene["nodes"]]

    blob = repack(doc, data, doc["meshes"])
    standing = STANDING.get(file_name, set())
    far_mesh_of = {}
    report = []
    for index, mesh in enumerate(list(doc["meshes"])):
        name = mesh["name"]
        if name in standing:
            dropped = drop_unseen(doc, blob, mesh)
            if dropped:
                report.append(f"  {name}: {dropped} unseen faces dropped")
        triangles, material = read_mesh(doc, bytes(blob), mesh)
        if name not in FAR.get(file_name, {}):
            continue
        far = simplify(triangles, FAR[file_name][name])
        error = stray(triangles, far)
        doc["meshes"].append({"name": name + ".far", "primitives": [write_primitive(doc, blob, far, material)],
                              "extras": {"error": round(error, 5)}})
        far_mesh_of[index] = len(doc["meshes"]) - 1
        report.append(f"  {name}: {len(triangles)} -> {len(far)} triangles, strays {error:.4f}")

    # The tree is rebuilt from the first scene with the full meshes swapped for the far ones.
    roots = [far_tree(doc, n, far_mesh_of) for n in doc["scenes"][0]["nodes"]]
    doc["scenes"].append({"name": "far", "nodes": roots})
    final = repack(doc, bytes(blob), doc["meshes"])
    doc["buffers"][0]["byteLength"] = len(final)
    with open(bin_path, "wb") as f:
        f.write(final)
    with open(gltf_path, "w") as f:
        json.dump(doc, f, indent=1, sort_keys=True)
        f.write("\n")
    print(file_name)
    print("\n".join(report))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..",
                                                                "content", "art")
    for file_name in sorted(set(FAR) | set(STANDING)):
        rewrite(folder, file_name)


if __name__ == "__main__":
    main()
