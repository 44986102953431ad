// A model in memory, its loader for the model text format, and its skeletal posing. Drawing
// (TModel::Draw, TMaterial::Apply) needs an OpenGL context and lives in ModelDrawing.cpp.
#pragma once

#include "CausticFrames.h"
#include "Matrix.h"
#include "ModelText.h"
#include "TextureName.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavren {

// One vertex. A vertex with a bone holds its position in that bone's bind-pose space once
// the model is loaded.
struct TVec {
    float X = 0.0f;
    float Y = 0.0f;
    float Z = 0.0f;
    float U = 0.0f;
    // 1 minus the file's v: the file counts v from the top of the image.
    float V = 0.0f;
    int32_t Bone = -1;
};

struct TNormal {
    float X = 0.0f;
    float Y = 0.0f;
    float Z = 0.0f;
};

struct TTri {
    std::array<int32_t, 3> VertexIndices{};
    std::array<int32_t, 3> NormalIndices{};
};

// A translation for a position key, Euler angles in radians for a rotation key.
struct TKeyFrame {
    float Time = 0.0f;
    float X = 0.0f;
    float Y = 0.0f;
    float Z = 0.0f;
};

// The counts are those the count lines announced; the lists hold only the items the file
// delivered, which are fewer when the file ends early.
class TShape {
public:
    int32_t VertexCount = 0;
    std::vector<TVec> Vertices;
    int32_t NormalCount = 0;
    std::vector<TNormal> Normals;
    int32_t TriangleCount = 0;
    std::vector<TTri> Triangles;

    // Reads a mesh body after its header line; false when the end of the file cuts it short.
    bool ReadFrom(ModelTextReader& file);
};

// A model's two texturing switches as one value. Its texture coordinates and base texture go
// the single-texture way of OpenGL 1.1, or through texture unit 0 of the ARB multitexture units
// (`Multitexture`); with the caustic layer (`Caustics`) the animated caustic frames go on
// unit 1 as well.
enum class ModelTexturing { SingleTexture, Multitexture, MultitextureWithCaustics };

struct GlCapabilities;

class TMaterial {
public:
    // With both switches on, loads the caustic frames.
    TMaterial(bool multitexture, bool caustics, const ModelTextureLoader& loadTexture);

    bool Multitexture;
    bool Caustics;
    std::string Name;
    std::array<float, 4> Ambient{};
    std::array<float, 4> Diffuse{};
    std::array<float, 4> Specular{};
    std::array<float, 4> Emissive{};
    float Shininess = 0.0f;
    float Transparency = 0.0f;
    std::string TextureFile;
    std::string AlphaFile;
    TextureName Texture = 0;
    std::array<TextureName, CausticFrameCount> CausticTextures{};
    int32_t CausticFrame = 0;

    // Reads a material block and loads its texture; false when the end of the file cuts it
    // short (the texture is then not loaded).
    bool ReadFrom(ModelTextReader& file, const ModelTextureLoader& loadTexture);
    // Sets this material's OpenGL state (ModelDrawing.cpp).
    void Apply(const GlCapabilities& gl);
};

class TBone {
public:
    std::string Name;
    std::string ParentName;
    const TBone* Parent = nullptr;
    TPoint Position{};
    TPoint Rotation{};
    TMatrix WorldMatrix;
    int32_t PositionKeyCount = 0;
    std::vector<TKeyFrame> PositionKeys;
    int32_t RotationKeyCount = 0;
    std::vector<TKeyFrame> RotationKeys;

    // Reads a bone block; false when the end of the file cuts it short.
    bool ReadFrom(ModelTextReader& file);
    // Bone space to parent space at rest.
    TMatrix RestMatrix() const;
    void SetupJoint();
    // Poses the bone at an animation frame. Throws ModelAssertionError for an empty key list
    // or a used pair of keys whose times do not increase.
    void Animate(float frame);
};

// The value of a key list at an animation frame: the first key up to its time, the last key
// from its time on, linear between. Throws ModelAssertionError as TBone::Animate says.
TPoint InterpolateKeys(const std::vector<TKeyFrame>& keys, float frame);

enum class ModelLineKind {
    Comment,
    Empty,
    TotalFrames,
    StartFrame,
    Meshes,
    Materials,
    Bones,
    Other
};

// How the top level of a model file takes a line.
ModelLineKind ClassifyModelLine(std::string_view line);
// The text of a keyword line that holds its integer value.
std::string KeywordValueText(ModelLineKind kind, std::string_view line);
// The material index of a mesh header line; the name and the flags are checked and dropped.
int32_t MeshHeaderMaterial(const ModelTextReader& file, std::string_view header);

// What the array drawing of one mesh sends, made once from the mesh: the corners of its
// drawable triangles as vertex indices, the texture coordinates of its vertices, and the
// values the corner-by-corner drawing leaves current after the mesh's last corner.
struct MeshArrays {
    std::vector<uint32_t> Corners;
    // The same in 16 bits, half the bytes to send, for a mesh of at most 65,536 vertices;
    // empty otherwise.
    std::vector<uint16_t> ShortCorners;
    // U, V of each vertex in turn.
    std::vector<float> TexCoords;
    // The lowest and the highest vertex the corners name; meaningless when Corners is empty.
    uint32_t LowestVertex = 0;
    uint32_t HighestVertex = 0;
    // Where the mesh's vertices start in the model's pose buffer.
    size_t FirstVertex = 0;
    bool HasLastNormal = false;
    TNormal LastNormal;
    // The vertex of the last corner; meaningless when Corners is empty.
    uint32_t LastVertex = 0;
};

// What was drawn since a model's last drawing, when it is drawn again in the same pose.
enum class DrawnSince { Nothing, Others };

class TModel {
public:
    // Materials load their textures with loadTexture.
    TModel(ModelTexturing texturing, ModelTextureLoader loadTexture);
    TModel(const TModel&) = delete;
    TModel& operator=(const TModel&) = delete;

    float TotalFrames = 0.0f;
    float CurrentFrame = 0.0f;
    int32_t MeshCount = 0;
    std::vector<TShape> Meshes;
    // One per mesh read; negative for a mesh without material.
    std::vector<int32_t> MeshMaterials;
    int32_t MaterialCount = 0;
    std::vector<TMaterial> Materials;
    int32_t BoneCount = 0;
    std::vector<TBone> Bones;
    const bool Multitexture;
    const bool Caustics;

    // Reads, links, sets up and poses the model at its start frame. False only when a bone's
    // parent does not resolve. Throws ModelError subclasses for files it cannot take.
    bool LoadFromFile(const std::string& fileName);
    bool LinkBones();
    void SetupJoints();
    void BindVertices();
    // Moves the animation on by a number of animation frames and poses every bone.
    void Advance(float frames);

    // Draws every mesh in its current pose with what the context offers, along the drawing
    // path it names (ModelDrawing.cpp).
    void Draw(const GlCapabilities& gl);
    // Draws it again in the pose of the last Draw, which must have come after the last
    // Advance: the same pose seen once more elsewhere, without posing the vertices again, and
    // with the caustic frames the last Draw showed. Right after the last Draw or DrawAgain
    // (DrawnSince::Nothing) the material the GL still holds is not applied again; after other
    // drawing (DrawnSince::Others) every material is.
    void DrawAgain(const GlCapabilities& gl, DrawnSince since = DrawnSince::Nothing);
    // The drawing that defines the pixels: immediate mode, corner by corner, every corner
    // posed as it is sent.
    void DrawCorners(const GlCapabilities& gl, bool again = false);
    // The same pixels from vertex arrays: each vertex posed once into the pose buffer, one
    // glDrawElements per mesh.
    void DrawArrays(const GlCapabilities& gl, bool again = false);
    // Applies the material of a mesh (or switches texturing off for none); drawn again, not
    // when this model applied it last.
    void ApplyMeshMaterial(size_t mesh, const GlCapabilities& gl, bool again);

    // The arrays of every mesh, made on first use and again whenever a mesh's lists change.
    const std::vector<MeshArrays>& Arrays();
    // Poses every vertex of the model into one buffer, X Y Z per vertex, mesh after mesh
    // (MeshArrays::FirstVertex), each as PosedPosition puts it.
    const std::vector<float>& PoseVertices();

    // The material a mesh is drawn with, or nullptr for none (also for an index beyond the
    // materials read).
    TMaterial* MeshMaterial(size_t mesh);
    // Where the drawing puts a vertex: moved by its bone's current pose, or as stored when it
    // has no bone (or names a bone the model lacks).
    TPoint PosedPosition(const TVec& vertex) const;

    // Calls visit(normal, vertex, position) for each corner the drawing sends, in order.
    // normal is nullptr for a normal index outside the mesh's normals. A triangle with a
    // vertex index outside the mesh's vertices is left out whole.
    template <typename Visit> void ForEachCorner(const TShape& mesh, Visit&& visit) const {
        for (const TTri& triangle : mesh.Triangles) {
            if (!CornersAreDrawable(mesh, triangle)) {
                continue;
            }
            for (int corner = 0; corner < 3; ++corner) {
                const TVec& vertex = mesh.Vertices[triangle.VertexIndices[corner]];
                const int32_t normalIndex = triangle.NormalIndices[corner];
                const TNormal* normal =
                    normalIndex >= 0 && static_cast<size_t>(normalIndex) < mesh.Normals.size()
                        ? &mesh.Normals[normalIndex]
                        : nullptr;
                visit(normal, vertex, PosedPosition(vertex));
            }
        }
    }

private:
    static bool CornersAreDrawable(const TShape& mesh, const TTri& triangle);
    bool ReadMeshes(ModelTextReader& file, int32_t count);
    bool ReadMaterials(ModelTextReader& file, int32_t count);
    bool ReadBones(ModelTextReader& file, int32_t count);

    ModelTextureLoader LoadTexture;
    std::vector<MeshArrays> MeshArrayList;
    // The GL buffer object holding each mesh's corners, 0 until the array drawing makes it
    // (where buffer objects are offered). They live as long as the rendering context, as the
    // textures do; those of arrays made again are handed to the drawing to delete.
    std::vector<uint32_t> IndexBuffers;
    std::vector<uint32_t> StaleIndexBuffers;
    // The sizes of the mesh lists the arrays were made from: vertices, triangles, normals.
    std::vector<std::array<size_t, 3>> ArraySource;
    std::vector<float> Pose;
    // The material this model's drawing applied last (nullptr: texturing off), while the GL
    // holds it.
    const TMaterial* LastApplied = nullptr;
    bool AppliedHeld = false;
    // Each material's caustic frame when the last Draw began.
    std::vector<int32_t> CausticFramesAtDraw;
};

} // namespace tavren
