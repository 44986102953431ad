/*
 * Reads the renderer's text model format into meshes, materials and bones, poses the bones at an
 * animation frame, and lays the meshes out as arrays for drawing. LoadFromFile scans the file line
 * by line and hands each Meshes, Materials or Bones section to its reader; a reader that meets the
 * end early stops the scan. The bones are then linked to their parents by name and given their
 * rest matrices. Each bound vertex is moved into its bone's rest space, and the start frame is
 * posed. Advance poses the bones again, PoseVertices applies their world matrices to the vertices,
 * and Arrays rebuilds its cached index lists only when a mesh's sizes change.
 */
#include "Model.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

namespace tavren {

namespace {

std::string WithoutQuotes(std::string text) {
    // Names are written in quotes in the file. Every quote is dropped, inner ones too.
    std::erase(text, '"');
    return text;
}

// Removes each occurrence of keyword anywhere in the line; for example, "Meshes: 3" becomes "3".
std::string WithoutEvery(std::string_view line, std::string_view keyword) {
    std::string text;
    for (size_t position = 0; position < line.size();) {
        if (line.substr(position, keyword.size()) == keyword) {
            position += keyword.size();
        } else {
            text += line[position++];
        }
    }
    return text;
}

std::array<float, 4> ReadColour(ModelTextReader& file) {
    std::array<float, 4> colour{};
    for (float& channel : colour) {
        channel = file.ReadReal();
    }
    // A colour line holds four channels, and anything after them on the line is skipped.
    file.SkipLine();
    return colour;
}

// The line is not skipped, so that a caller can read two points from one line, as TBone::ReadFrom
// does.
TPoint ReadPoint(ModelTextReader& file) {
    TPoint point{};
    for (float& coordinate : point) {
        coordinate = file.ReadReal();
    }
    return point;
}

// Reads a key count line and then the keys the file delivers; false when it ends first.
bool ReadKeys(ModelTextReader& file, int32_t& count, std::vector<TKeyFrame>& keys) {
    if (file.AtEnd()) {
        return false;
    }
    // The count is stored even when the keys are cut short, and the keys read so far are kept.
    count = file.ReadInteger();
    file.SkipLine();
    // A count of zero or less reads no keys. InterpolateKeys then reports the bone as having none
    // when it is posed.
    for (int32_t index = 0; index < count; ++index) {
        if (file.AtEnd()) {
            return false;
        }
        TKeyFrame key;
        key.Time = file.ReadReal();
        key.X = file.ReadReal();
        key.Y = file.ReadReal();
        key.Z = file.ReadReal();
        file.SkipLine();
        keys.push_back(key);
    }
    return true;
}

// Reads a count line; false when the file ends with it.
bool ReadCount(ModelTextReader& file, int32_t& count) {
    // The count line must not be the file's last line, since the section's items would follow it.
    count = file.ReadInteger();
    file.SkipLine();
    return !file.AtEnd();
}

// Reads count items, one a line, keeping each; false when the file ends after one. check
// runs on an item only when the file goes on after it.
template <typename Item, typename ReadItem, typename CheckItem>
bool ReadItemLines(ModelTextReader& file, int32_t count, std::vector<Item>& items,
                   const ReadItem& readItem, const CheckItem& check) {
    for (int32_t index = 0; index < count; ++index) {
        // The item is kept before the end is tested, so a section that is cut short still holds
        // what was read.
        items.push_back(readItem());
        file.SkipLine();
        if (file.AtEnd()) {
            return false;
        }
        check(items.back());
    }
    return true;
}

bool IsBoneOf(int32_t bone, const std::vector<TBone>& bones) {
    // A vertex whose bone index is negative or past the list is left unboned: it is neither moved
    // into bone space nor posed.
    return bone >= 0 && static_cast<size_t>(bone) < bones.size();
}

} // namespace

bool TShape::ReadFrom(ModelTextReader& file) {
    const auto readVertex = [&file] {
        TVec vertex;
        // A vertex line holds a leading number that is dropped, then the position, the texture
        // coordinates and the bone index. V is flipped, so 0.25 in the file becomes 0.75.
        file.ReadInteger();
        vertex.X = file.ReadReal();
        vertex.Y = file.ReadReal();
        vertex.Z = file.ReadReal();
        vertex.U = file.ReadReal();
        vertex.V = 1.0f - file.ReadReal();
        vertex.Bone = file.ReadInteger();
        return vertex;
    };
    const auto readNormal = [&file] {
        TNormal normal;
        normal.X = file.ReadReal();
        normal.Y = file.ReadReal();
        normal.Z = file.ReadReal();
        return normal;
    };
    const auto readTriangle = [&file] {
        TTri triangle;
        // A triangle line holds a leading number that is dropped, three vertex indices, three
        // normal indices, and a trailing number that is also dropped.
        file.ReadInteger();
        for (int32_t& vertex : triangle.VertexIndices) {
            vertex = file.ReadInteger();
        }
        for (int32_t& normal : triangle.NormalIndices) {
            normal = file.ReadInteger();
        }
        file.ReadInteger();
        return triangle;
    };
    // Vertex indices are checked against the declared VertexCount. Normal indices are not checked
    // here; Arrays bounds them when it builds the arrays.
    const auto checkTriangle = [&](const TTri& triangle) {
        for (const int32_t vertex : triangle.VertexIndices) {
            if (vertex < 0 || vertex >= VertexCount) {
                throw ModelAssertionError(
                    file.Where() +
                    AssertionMessage(__LINE__, "vertex index " + std::to_string(vertex) +
                                                   " is outside the mesh's " +
                                                   std::to_string(VertexCount) + " vertices"));
            }
        }
    };
    const auto unchecked = [](const auto&) {};
    // The sections come in a fixed order (vertices, normals, triangles), and the chain stops at
    // the first one the file cuts short.
    return ReadCount(file, VertexCount) &&
           ReadItemLines(file, VertexCount, Vertices, readVertex, unchecked) &&
           ReadCount(file, NormalCount) &&
           ReadItemLines(file, NormalCount, Normals, readNormal, unchecked) &&
           ReadCount(file, TriangleCount) &&
           ReadItemLines(file, TriangleCount, Triangles, readTriangle, checkTriangle);
}

TMaterial::TMaterial(bool multitexture, bool caustics, const ModelTextureLoader& loadTexture)
    : Multitexture(multitexture), Caustics(caustics) {
    // Caustic frames are loaded only when both multitexture and caustics are set, one texture for
    // each frame, in the constructor before any of the material's lines are read.
    if (Multitexture && Caustics) {
        for (int frame = 0; frame < CausticFrameCount; ++frame) {
            loadTexture.CausticFrame(CausticFrameFileName(frame), CausticTextures[frame]);
        }
    }
}

bool TMaterial::ReadFrom(ModelTextReader& file, const ModelTextureLoader& loadTexture) {
    if (file.AtEnd()) {
        return false;
    }
    // A material is a name line, four colour lines (ambient, diffuse, specular, emissive), a
    // shininess line, a transparency line, and two file lines. The end is tested before each of
    // them, so a cut-short material keeps what it read.
    Name = WithoutQuotes(file.ReadLine());
    for (std::array<float, 4>* colour : {&Ambient, &Diffuse, &Specular, &Emissive}) {
        if (file.AtEnd()) {
            return false;
        }
        *colour = ReadColour(file);
    }
    for (float* value : {&Shininess, &Transparency}) {
        if (file.AtEnd()) {
            return false;
        }
        *value = file.ReadReal();
        file.SkipLine();
    }
    for (std::string* name : {&TextureFile, &AlphaFile}) {
        if (file.AtEnd()) {
            return false;
        }
        *name = WithoutQuotes(file.ReadLine());
    }
    // Texture is reset first, so an empty file name leaves it at 0. The alpha file's name is kept,
    // but no texture is loaded for it here.
    Texture = 0;
    if (!TextureFile.empty()) {
        loadTexture.MaterialTexture(TextureFile, Texture);
    }
    return true;
}

bool TBone::ReadFrom(ModelTextReader& file) {
    for (std::string* name : {&Name, &ParentName}) {
        if (file.AtEnd()) {
            return false;
        }
        *name = WithoutQuotes(file.ReadLine());
    }
    if (file.AtEnd()) {
        return false;
    }
    // The line after the two names starts with a number that is dropped, followed by the rest
    // position and the rest rotation; the rest of that line is then skipped.
    file.ReadInteger();
    Position = ReadPoint(file);
    Rotation = ReadPoint(file);
    file.SkipLine();
    return ReadKeys(file, PositionKeyCount, PositionKeys) &&
           ReadKeys(file, RotationKeyCount, RotationKeys);
}

// Built from the rest Rotation and Position alone, as both SetupJoint and Animate start from it.
TMatrix TBone::RestMatrix() const {
    TMatrix rest;
    rest.SetEulerRotation(Rotation);
    rest.SetOffset(Position);
    return rest;
}

void TBone::SetupJoint() {
    const TMatrix rest = RestMatrix();
    // The parent's WorldMatrix is read as it stands at this moment, so a parent must already be
    // set up for its child to include it.
    if (Parent != nullptr) {
        WorldMatrix = Parent->WorldMatrix;
        WorldMatrix.MultiplyBy(rest);
    } else {
        WorldMatrix = rest;
    }
}

void TBone::Animate(float frame) {
    TPoint offset{};
    TPoint angles{};
    try {
        offset = InterpolateKeys(PositionKeys, frame);
        angles = InterpolateKeys(RotationKeys, frame);
    } catch (const ModelAssertionError& error) {
        // The error is rethrown with the bone's name, so that the message says which bone failed.
        throw ModelAssertionError("bone \"" + Name + "\": " + error.what());
    }
    // The key's rotation and offset are applied on top of the rest matrix, not in its place.
    TMatrix local = RestMatrix();
    TMatrix key;
    key.SetEulerRotation(angles);
    key.SetOffset(offset);
    local.MultiplyBy(key);
    if (Parent != nullptr) {
        WorldMatrix = Parent->WorldMatrix;
        WorldMatrix.MultiplyBy(local);
    } else {
        WorldMatrix = local;
    }
}

TPoint InterpolateKeys(const std::vector<TKeyFrame>& keys, float frame) {
    const size_t count = keys.size();
    size_t index = 0;
    // Stops at the first key whose time is not below frame, or at the last key. Example: with keys
    // at 1, 11 and 21 and frame 6, the index is 1 and share is (6 − 1) / 10 = 0.5, halfway between
    // the first two keys.
    while (index + 1 < count && keys[index].Time < frame) {
        ++index;
    }
    if (index >= count) {
        throw ModelAssertionError(AssertionMessage(__LINE__, "a bone has no keys"));
    }
    const TKeyFrame& key = keys[index];
    // A frame at or before the first key's time gives the first key unchanged.
    if (index == 0) {
        return {key.X, key.Y, key.Z};
    }
    const TKeyFrame& previous = keys[index - 1];
    const float span = key.Time - previous.Time;
    // Written as !(x > 0) so that NaN fails the test too.
    if (!(span > 0.0f)) {
        throw ModelAssertionError(
            AssertionMessage(__LINE__, "key times " + std::to_string(previous.Time) + " and " +
                                           std::to_string(key.Time) + " do not increase"));
    }
    float share = (frame - previous.Time) / span;
    if (!(share > 0.0f)) {
        throw ModelAssertionError(AssertionMessage(__LINE__, "a frame before its key pair"));
    }
    // A frame past the last key is clamped to that key; with the keys above, frame 30 gives share
    // 1.9, which becomes 1.
    if (share > 1.0f) {
        share = 1.0f;
    }
    return {previous.X + (key.X - previous.X) * share, previous.Y + (key.Y - previous.Y) * share,
            previous.Z + (key.Z - previous.Z) * share};
}

ModelLineKind ClassifyModelLine(std::string_view line) {
    // The comment test comes first, so a "//" line is never read as a keyword. The Meshes,
    // Materials and Bones keywords need a space after the colon.
    if (line.starts_with("//")) {
        return ModelLineKind::Comment;
    }
    if (line.empty()) {
        return ModelLineKind::Empty;
    }
    if (line.starts_with("Frames:")) {
        return ModelLineKind::TotalFrames;
    }
    if (line.starts_with("Frame:")) {
        return ModelLineKind::StartFrame;
    }
    if (line.starts_with("Meshes: ")) {
        return ModelLineKind::Meshes;
    }
    if (line.starts_with("Materials: ")) {
        return ModelLineKind::Materials;
    }
    if (line.starts_with("Bones: ")) {
        return ModelLineKind::Bones;
    }
    return ModelLineKind::Other;
}

std::string KeywordValueText(ModelLineKind kind, std::string_view line) {
    switch (kind) {
    case ModelLineKind::TotalFrames:
        // "Frames:" and "Frame:" drop exactly their 7 and 6 characters, so "Frames: 30" gives "
        // 30". The other keywords drop every occurrence of themselves with the space.
        return std::string(line.substr(7));
    case ModelLineKind::StartFrame:
        return std::string(line.substr(6));
    case ModelLineKind::Meshes:
        return WithoutEvery(line, "Meshes: ");
    case ModelLineKind::Materials:
        return WithoutEvery(line, "Materials: ");
    case ModelLineKind::Bones:
        return WithoutEvery(line, "Bones: ");
    default:
        return std::string(line);
    }
}

int32_t MeshHeaderMaterial(const ModelTextReader& file, std::string_view header) {
    // A mesh header is a quoted name followed by two numbers, for example "Body" 0 2. The quotes
    // are dropped and everything up to the first blank is skipped. The first number is converted
    // but its value is not used, and the second is returned as the material index.
    const std::string text = WithoutQuotes(std::string(header));
    const std::string_view fields = std::string_view(text).substr(text.find(' ') + 1);
    const size_t blank = fields.find(' ');
    file.ConvertInteger(fields.substr(0, blank));
    return file.ConvertInteger(blank == std::string_view::npos ? std::string_view()
                                                               : fields.substr(blank + 1));
}

// Any texturing other than SingleTexture means multitexture; caustics come only with
// MultitextureWithCaustics.
TModel::TModel(ModelTexturing texturing, ModelTextureLoader loadTexture)
    : Multitexture(texturing != ModelTexturing::SingleTexture),
      Caustics(texturing == ModelTexturing::MultitextureWithCaustics),
      LoadTexture(std::move(loadTexture)) {}

bool TModel::LoadFromFile(const std::string& fileName) {
    ModelTextReader file(fileName);
    // CurrentFrame starts at 0, so that the single Advance below lands on the start frame.
    CurrentFrame = 0.0f;
    int32_t startFrame = 0;
    bool stop = false;
    // Lines other than the five keywords are skipped. A section cut short sets stop and ends the
    // scan, and the model is still linked and posed from what was read.
    while (!file.AtEnd() && !stop) {
        const std::string line = file.ReadLine();
        const ModelLineKind kind = ClassifyModelLine(line);
        switch (kind) {
        case ModelLineKind::TotalFrames:
            TotalFrames = static_cast<float>(file.ConvertInteger(KeywordValueText(kind, line)));
            break;
        case ModelLineKind::StartFrame:
            startFrame = file.ConvertInteger(KeywordValueText(kind, line));
            break;
        case ModelLineKind::Meshes:
            stop = !ReadMeshes(file, file.ConvertInteger(KeywordValueText(kind, line)));
            break;
        case ModelLineKind::Materials:
            stop = !ReadMaterials(file, file.ConvertInteger(KeywordValueText(kind, line)));
            break;
        case ModelLineKind::Bones:
            stop = !ReadBones(file, file.ConvertInteger(KeywordValueText(kind, line)));
            break;
        default:
            break;
        }
    }

    // A bone that names a parent no bone has fails the load. This is the only false return; read
    // errors and posing errors are thrown instead.
    if (!LinkBones()) {
        return false;
    }
    // The joints must be set up before BindVertices, which reads each bone's rest WorldMatrix, and
    // before Advance replaces that matrix with a posed one.
    SetupJoints();
    BindVertices();
    try {
        // A posing error is rethrown with the file name in front.
        Advance(static_cast<float>(startFrame));
    } catch (const ModelAssertionError& error) {
        throw ModelAssertionError(fileName + ": " + error.what());
    }
    return true;
}

bool TModel::ReadMeshes(ModelTextReader& file, int32_t count) {
    MeshCount = count;
    Meshes.clear();
    MeshMaterials.clear();
    for (int32_t index = 0; index < count; ++index) {
        const std::string header = file.ReadLine();
        // The header line is read first; when it was the file's last line, the mesh is not made.
        if (file.AtEnd()) {
            return false;
        }
        // MeshMaterials grows together with Meshes, so a mesh's index also picks its material
        // index in MeshMaterial.
        MeshMaterials.push_back(MeshHeaderMaterial(file, header));
        Meshes.emplace_back();
        if (!Meshes.back().ReadFrom(file)) {
            return false;
        }
    }
    return true;
}

bool TModel::ReadMaterials(ModelTextReader& file, int32_t count) {
    MaterialCount = count;
    Materials.clear();
    for (int32_t index = 0; index < count; ++index) {
        // A material the file does not deliver is not made, so it loads no caustic frames.
        if (file.AtEnd()) {
            return false;
        }
        // Each material gets the model's texturing and the shared texture loader.
        Materials.emplace_back(Multitexture, Caustics, LoadTexture);
        if (!Materials.back().ReadFrom(file, LoadTexture)) {
            return false;
        }
    }
    return true;
}

bool TModel::ReadBones(ModelTextReader& file, int32_t count) {
    BoneCount = count;
    Bones.clear();
    for (int32_t index = 0; index < count; ++index) {
        if (file.AtEnd()) {
            return false;
        }
        Bones.emplace_back();
        if (!Bones.back().ReadFrom(file)) {
            return false;
        }
    }
    return true;
}

bool TModel::LinkBones() {
    for (TBone& bone : Bones) {
        // Parent is cleared first, so a second link leaves no pointer from an earlier pass. Parent
        // points into Bones, so Bones must not grow after linking. When several bones share a
        // name, the first one is taken as the parent.
        bone.Parent = nullptr;
        if (bone.ParentName.empty()) {
            continue;
        }
        for (const TBone& candidate : Bones) {
            if (candidate.Name == bone.ParentName) {
                bone.Parent = &candidate;
                break;
            }
        }
        if (bone.Parent == nullptr) {
            return false;
        }
    }
    return true;
}

void TModel::SetupJoints() {
    for (TBone& bone : Bones) {
        bone.SetupJoint();
    }
}

// Each bound vertex has its bone's rest offset and then its rotation undone, so that it is stored
// relative to the bone. PosedPosition applies the rotation and then the offset of the current
// pose, which at the rest pose gives back the position in the file.
void TModel::BindVertices() {
    for (TShape& mesh : Meshes) {
        for (TVec& vertex : mesh.Vertices) {
            if (!IsBoneOf(vertex.Bone, Bones)) {
                continue;
            }
            const TMatrix& bind = Bones[vertex.Bone].WorldMatrix;
            TPoint point = {vertex.X, vertex.Y, vertex.Z};
            bind.UnoffsetPoint(point);
            bind.UnrotatePoint(point);
            vertex.X = point[0];
            vertex.Y = point[1];
            vertex.Z = point[2];
        }
    }
}

void TModel::Advance(float frames) {
    CurrentFrame += frames;
    // Past TotalFrames the animation wraps to frame 1, not by the overshoot. Example: with
    // TotalFrames 30, frame 29.5 plus 1 gives 30.5, which becomes 1.
    if (CurrentFrame > TotalFrames) {
        CurrentFrame = 1.0f;
    }
    for (TBone& bone : Bones) {
        bone.Animate(CurrentFrame);
    }
}

TMaterial* TModel::MeshMaterial(size_t mesh) {
    // mesh must be a valid mesh index. A material index outside the list gives no material.
    const int32_t material = MeshMaterials[mesh];
    if (material < 0 || static_cast<size_t>(material) >= Materials.size()) {
        return nullptr;
    }
    return &Materials[material];
}

TPoint TModel::PosedPosition(const TVec& vertex) const {
    TPoint point = {vertex.X, vertex.Y, vertex.Z};
    if (IsBoneOf(vertex.Bone, Bones)) {
        const TMatrix& pose = Bones[vertex.Bone].WorldMatrix;
        pose.RotatePoint(point);
        pose.OffsetPoint(point);
    }
    return point;
}

// The check is against the vertices actually read, which may be fewer than VertexCount when the
// mesh was cut short.
bool TModel::CornersAreDrawable(const TShape& mesh, const TTri& triangle) {
    for (const int32_t vertex : triangle.VertexIndices) {
        if (vertex < 0 || static_cast<size_t>(vertex) >= mesh.Vertices.size()) {
            return false;
        }
    }
    return true;
}

const std::vector<MeshArrays>& TModel::Arrays() {
    const auto sizesOf = [](const TShape& mesh) {
        return std::array<size_t, 3>{mesh.Vertices.size(), mesh.Triangles.size(),
                                     mesh.Normals.size()};
    };
    // Asked at every draw: compared in place, without building the list of sizes.
    bool unchanged = ArraySource.size() == Meshes.size() && MeshArrayList.size() == Meshes.size();
    // The cache is keyed on each mesh's vertex, triangle and normal counts. A change in any of
    // them, or in the number of meshes, rebuilds every mesh's arrays.
    for (size_t index = 0; unchanged && index < Meshes.size(); ++index) {
        unchanged = ArraySource[index] == sizesOf(Meshes[index]);
    }
    if (unchanged) {
        return MeshArrayList;
    }
    std::vector<std::array<size_t, 3>> source;
    source.reserve(Meshes.size());
    for (const TShape& mesh : Meshes) {
        source.push_back(sizesOf(mesh));
    }
    MeshArrayList.assign(Meshes.size(), MeshArrays{});
    // Old buffer names are set aside in StaleIndexBuffers before every slot is reset to 0, so that
    // no name is lost.
    for (const uint32_t name : IndexBuffers) {
        if (name != 0) {
            StaleIndexBuffers.push_back(name);
        }
    }
    IndexBuffers.assign(Meshes.size(), 0);
    size_t firstVertex = 0;
    for (size_t index = 0; index < Meshes.size(); ++index) {
        const TShape& mesh = Meshes[index];
        MeshArrays& arrays = MeshArrayList[index];
        // FirstVertex is where the mesh starts in the buffer PoseVertices fills, which lays the
        // meshes end to end. Example: meshes of 100 and 40 vertices start at 0 and at 100.
        arrays.FirstVertex = firstVertex;
        firstVertex += mesh.Vertices.size();
        arrays.TexCoords.reserve(2 * mesh.Vertices.size());
        for (const TVec& vertex : mesh.Vertices) {
            arrays.TexCoords.push_back(vertex.U);
            arrays.TexCoords.push_back(vertex.V);
        }
        // Triangles with a vertex out of range are left out. Only one normal is kept for the mesh:
        // the last valid one met, corner by corner.
        for (const TTri& triangle : mesh.Triangles) {
            if (!CornersAreDrawable(mesh, triangle)) {
                continue;
            }
            for (int corner = 0; corner < 3; ++corner) {
                arrays.Corners.push_back(static_cast<uint32_t>(triangle.VertexIndices[corner]));
                const int32_t normal = triangle.NormalIndices[corner];
                if (normal >= 0 && static_cast<size_t>(normal) < mesh.Normals.size()) {
                    arrays.HasLastNormal = true;
                    arrays.LastNormal = mesh.Normals[normal];
                }
            }
        }
        // An empty corner list leaves LastVertex, LowestVertex and HighestVertex as MeshArrays
        // sets them.
        if (!arrays.Corners.empty()) {
            arrays.LastVertex = arrays.Corners.back();
            const auto [lowest, highest] =
                std::minmax_element(arrays.Corners.begin(), arrays.Corners.end());
            arrays.LowestVertex = *lowest;
            arrays.HighestVertex = *highest;
        }
        // 16-bit indices are made only when every index fits: at most 65536 vertices means indices
        // up to 65535.
        if (mesh.Vertices.size() <= 65536) {
            arrays.ShortCorners.assign(arrays.Corners.begin(), arrays.Corners.end());
        }
    }
    ArraySource = std::move(source);
    return MeshArrayList;
}

const std::vector<float>& TModel::PoseVertices() {
    size_t count = 0;
    for (const TShape& mesh : Meshes) {
        count += mesh.Vertices.size();
    }
    // Three floats per vertex, with the meshes in order, matching the FirstVertex offsets that
    // Arrays gives.
    Pose.resize(3 * count);
    float* out = Pose.data();
    // PosedPosition, written out so that it is inlined into this loop, with the bone's matrix
    // held in locals while vertex after vertex follows the same bone (stores to the buffer
    // would otherwise make the compiler read the matrix again for every vertex). The sums are
    // formed in the same order, so each vertex lands exactly where PosedPosition puts it.
    int32_t bone = -1;
    bool boned = false;
    std::array<float, 16> e{};
    for (const TShape& mesh : Meshes) {
        for (const TVec& vertex : mesh.Vertices) {
            // The matrix is fetched again only when the bone differs from the previous vertex's
            // bone.
            if (vertex.Bone != bone) {
                bone = vertex.Bone;
                boned = IsBoneOf(bone, Bones);
                if (boned) {
                    e = Bones[bone].WorldMatrix.Data();
                }
            }
            const float x = vertex.X;
            const float y = vertex.Y;
            const float z = vertex.Z;
            if (boned) {
                // Elements 12 to 14 are added as the offset, after the rotation part is applied.
                out[0] = x * e[0] + y * e[4] + z * e[8] + e[12];
                out[1] = x * e[1] + y * e[5] + z * e[9] + e[13];
                out[2] = x * e[2] + y * e[6] + z * e[10] + e[14];
            } else {
                out[0] = x;
                out[1] = y;
                out[2] = z;
            }
            out += 3;
        }
    }
    return Pose;
}

} // namespace tavren
