/*
 * Implements MeshBuilder. Vertices are appended and addressed by index, and each triangle is
 * stored as three corners of vertex index and smoothing group. Build copies the vertices into a
 * ModelMesh and gives every distinct (vertex, group) pair one normal slot. Each slot's normal is
 * the normalised sum of the face normals of the triangles that use that pair.
 */
#include "MeshBuilder.h"

#include <map>
#include <utility>

namespace tavren::artwork {

int MeshBuilder::AddVertex(const ModelVertex& vertex) {
    vertices.push_back(vertex);
    // The new vertex's index; indices count up from 0 in the order vertices were added.
    return static_cast<int>(vertices.size()) - 1;
}

void MeshBuilder::AddTriangle(int a, int b, int c, Vec3 outward, int group) {
    const Vec3 pa = vertices[a].Position;
    const Vec3 normal = Cross(vertices[b].Position - pa, vertices[c].Position - pa);
    // If the face normal points against `outward`, swapping b and c reverses the winding. A zero
    // `outward` gives a dot product of 0, so the order is kept.
    if (Dot(normal, outward) < 0.0f) {
        std::swap(b, c);
    }
    triangles.push_back({Corner{a, group}, Corner{b, group}, Corner{c, group}});
}

ModelMesh MeshBuilder::Build(const std::string& name, int flags, int material) const {
    ModelMesh mesh;
    mesh.Name = name;
    mesh.Flags = flags;
    mesh.Material = material;
    mesh.Vertices = vertices;
    // Maps each (vertex, group) pair to a normal slot. Slots are numbered in the order the pairs
    // are first met.
    std::map<std::pair<int, int>, int> normalIndex;
    std::vector<Vec3> sums;
    for (const auto& triangle : triangles) {
        const Vec3 p0 = vertices[triangle[0].Vertex].Position;
        // The cross product is left unnormalised; its length is twice the triangle's area, so
        // larger faces pull the averaged normal harder.
        const Vec3 face = Cross(vertices[triangle[1].Vertex].Position - p0,
                                vertices[triangle[2].Vertex].Position - p0);
        ModelTriangle out;
        for (int corner = 0; corner < 3; ++corner) {
            const std::pair<int, int> key{triangle[corner].Vertex, triangle[corner].Group};
            auto found = normalIndex.find(key);
            if (found == normalIndex.end()) {
                found = normalIndex.emplace(key, static_cast<int>(sums.size())).first;
                sums.push_back({});
            }
            sums[found->second] = sums[found->second] + face;
            out.Vertices[corner] = triangle[corner].Vertex;
            out.Normals[corner] = found->second;
        }
        mesh.Triangles.push_back(out);
    }
    for (const Vec3& sum : sums) {
        mesh.Normals.push_back(Normalised(sum));
    }
    return mesh;
}

} // namespace tavren::artwork
