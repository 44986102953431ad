// The OpenGL 1.1 drawing of models, skinned on the processor: from vertex arrays, or corner by
// corner in immediate mode.
#include "ModelDrawing.h"

#include "ExtOpenGL.h"
#include "Model.h"
#include "OpenGL.h"

namespace tavren {

namespace {

ModelDrawingPath DrawingPath = ModelDrawingPath::Arrays;

// A corner's texture coordinates: to unit 0 and, with the caustic layer, to unit 1 too; the
// single-texture way to unit 0.
void SendTexCoord(bool multitexture, bool caustics, const TVec& vertex) {
    if (multitexture) {
        glMultiTexCoord2fARB(GlTexture0Arb, vertex.U, vertex.V);
        if (caustics) {
            glMultiTexCoord2fARB(GlTexture1Arb, vertex.U, vertex.V);
        }
    } else {
        glTexCoord2f(vertex.U, vertex.V);
    }
}

} // namespace

void SetModelDrawingPath(ModelDrawingPath path) {
    DrawingPath = path;
}

ModelDrawingPath CurrentModelDrawingPath() {
    return DrawingPath;
}

std::unique_ptr<TAnimate> CreateModelPlayer(const std::string& fileName, double frameRate,
                                            bool multitexture, bool caustics,
                                            const ModelTextureLoader& loadTexture,
                                            ClockSource& clock) {
    if (multitexture && caustics) {
        FetchMultitextureEntryPoints();
    }
    FetchArrayDrawingEntryPoints();
    return std::make_unique<TAnimate>(fileName, frameRate, multitexture, caustics, loadTexture,
                                      clock);
}

void TMaterial::Apply() {
    glMaterialfv(GL_FRONT, GL_AMBIENT, Ambient.data());
    glMaterialfv(GL_FRONT, GL_DIFFUSE, Diffuse.data());
    glMaterialfv(GL_FRONT, GL_SPECULAR, Specular.data());
    glMaterialfv(GL_FRONT, GL_EMISSION, Emissive.data());
    glMaterialf(GL_FRONT, GL_SHININESS, Shininess);
    if (Texture == 0) {
        glDisable(GL_TEXTURE_2D);
        return;
    }
    // Without the unit switch the base texture goes to whichever unit is active.
    if (Multitexture && glActiveTextureARB != nullptr) {
        glActiveTextureARB(GlTexture0Arb);
        glBindTexture(GL_TEXTURE_2D, Texture);
        glEnable(GL_TEXTURE_2D);
        if (Caustics) {
            glActiveTextureARB(GlTexture1Arb);
            glBindTexture(GL_TEXTURE_2D, CausticTextures[CausticFrame]);
            glEnable(GL_TEXTURE_2D);
            CausticFrame = (CausticFrame + 1) % CausticFrameCount;
        }
        return;
    }
    glBindTexture(GL_TEXTURE_2D, Texture);
    glEnable(GL_TEXTURE_2D);
}

void TModel::Draw() {
    if (DrawingPath == ModelDrawingPath::Corners) {
        DrawCorners();
    } else {
        DrawArrays();
    }
}

void TModel::DrawCorners() {
    // Without the entry point the coordinates go the single-texture way, to unit 0.
    const bool multitexture = Multitexture && glMultiTexCoord2fARB != nullptr;
    for (size_t mesh = 0; mesh < Meshes.size(); ++mesh) {
        if (TMaterial* material = MeshMaterial(mesh)) {
            material->Apply();
        } else {
            glDisable(GL_TEXTURE_2D);
        }
        glBegin(GL_TRIANGLES);
        ForEachCorner(Meshes[mesh],
                      [&](const TNormal* normal, const TVec& vertex, const TPoint& position) {
                          if (normal != nullptr) {
                              glNormal3f(normal->X, normal->Y, normal->Z);
                          }
                          SendTexCoord(multitexture, Caustics, vertex);
                          glVertex3fv(position.data());
                      });
        glEnd();
    }
}

void TModel::DrawArrays() {
    // The coordinates go where DrawCorners sends them: to unit 0 and, with the caustic layer,
    // unit 1 too; the single-texture way to unit 0, the client unit left active.
    const bool multitexture = Multitexture && glMultiTexCoord2fARB != nullptr;
    const bool secondUnit = multitexture && Caustics;
    if (secondUnit && glClientActiveTextureARB == nullptr) {
        DrawCorners();
        return;
    }
    const std::vector<MeshArrays>& arrays = Arrays();
    // The corners never change: with buffer objects they are given to the GL once, not copied
    // from our memory at every draw.
    const bool indexBuffers =
        glGenBuffersARB != nullptr && DrawingPath != ModelDrawingPath::ClientArrays;
    if (indexBuffers && !StaleIndexBuffers.empty()) {
        glDeleteBuffersARB(static_cast<GLsizei>(StaleIndexBuffers.size()),
                           StaleIndexBuffers.data());
        StaleIndexBuffers.clear();
    }
    // The bones do not move while the model is drawn: one pose serves every mesh.
    const float* pose = PoseVertices().data();
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    if (secondUnit) {
        glClientActiveTextureARB(GlTexture1Arb);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glClientActiveTextureARB(GlTexture0Arb);
    }
    for (size_t index = 0; index < Meshes.size(); ++index) {
        if (TMaterial* material = MeshMaterial(index)) {
            material->Apply();
        } else {
            glDisable(GL_TEXTURE_2D);
        }
        const MeshArrays& mesh = arrays[index];
        if (mesh.Corners.empty()) {
            continue;
        }
        glVertexPointer(3, GL_FLOAT, 0, pose + 3 * mesh.FirstVertex);
        glTexCoordPointer(2, GL_FLOAT, 0, mesh.TexCoords.data());
        if (secondUnit) {
            glClientActiveTextureARB(GlTexture1Arb);
            glTexCoordPointer(2, GL_FLOAT, 0, mesh.TexCoords.data());
            glClientActiveTextureARB(GlTexture0Arb);
        }
        const GLsizei corners = static_cast<GLsizei>(mesh.Corners.size());
        const GLenum type = mesh.ShortCorners.empty() ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
        const void* indices = mesh.ShortCorners.empty()
                                  ? static_cast<const void*>(mesh.Corners.data())
                                  : static_cast<const void*>(mesh.ShortCorners.data());
        if (indexBuffers) {
            GLuint& name = IndexBuffers[index];
            if (name == 0) {
                const size_t bytes = mesh.ShortCorners.empty()
                                         ? mesh.Corners.size() * sizeof(uint32_t)
                                         : mesh.ShortCorners.size() * sizeof(uint16_t);
                glGenBuffersARB(1, &name);
                glBindBufferARB(GlElementArrayBufferArb, name);
                glBufferDataARB(GlElementArrayBufferArb, static_cast<std::ptrdiff_t>(bytes),
                                indices, GlStaticDrawArb);
            } else {
                glBindBufferARB(GlElementArrayBufferArb, name);
            }
            indices = nullptr; // from the start of the bound buffer
        }
        if (glDrawRangeElementsEXT != nullptr) {
            glDrawRangeElementsEXT(GL_TRIANGLES, mesh.LowestVertex, mesh.HighestVertex, corners,
                                   type, indices);
        } else {
            glDrawElements(GL_TRIANGLES, corners, type, indices);
        }
        // What the last corner leaves current when the corners are sent one by one.
        if (mesh.HasLastNormal) {
            glNormal3f(mesh.LastNormal.X, mesh.LastNormal.Y, mesh.LastNormal.Z);
        }
        SendTexCoord(multitexture, Caustics, Meshes[index].Vertices[mesh.LastVertex]);
    }
    if (indexBuffers) {
        // Other drawing gives its corners from our memory.
        glBindBufferARB(GlElementArrayBufferArb, 0);
    }
    if (secondUnit) {
        glClientActiveTextureARB(GlTexture1Arb);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glClientActiveTextureARB(GlTexture0Arb);
    }
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

void TAnimate::Render() {
    glPushMatrix();
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
    AnimModel->Draw();
    glPopMatrix();
    AdvanceByTimer();
}

} // namespace tavren
