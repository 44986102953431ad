// The OpenGL 1.1 drawing of models, skinned on the processor: from vertex arrays, or corner by
// corner in immediate mode. TModel::Draw, TMaterial::Apply and TAnimate::Render, with what the
// context offers beyond OpenGL 1.1 handed to them.
#include "Animate.h"
#include "ExtOpenGL.h"
#include "Model.h"
#include "OpenGL.h"

namespace tavren {

namespace {

// A corner's texture coordinates: to unit 0 and, with the caustic layer, to unit 1 too; the
// single-texture way to unit 0.
void SendTexCoord(const GlCapabilities& gl, bool multitexture, bool caustics, const TVec& vertex) {
    if (multitexture) {
        gl.MultiTexCoord2f(GlTexture0Arb, vertex.U, vertex.V);
        if (caustics) {
            gl.MultiTexCoord2f(GlTexture1Arb, vertex.U, vertex.V);
        }
    } else {
        glTexCoord2f(vertex.U, vertex.V);
    }
}

} // namespace

void TMaterial::Apply(const GlCapabilities& gl) {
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
    if (Multitexture && gl.ActiveTexture != nullptr) {
        gl.ActiveTexture(GlTexture0Arb);
        glBindTexture(GL_TEXTURE_2D, Texture);
        glEnable(GL_TEXTURE_2D);
        if (Caustics) {
            gl.ActiveTexture(GlTexture1Arb);
            glBindTexture(GL_TEXTURE_2D, CausticTextures[CausticFrame]);
            glEnable(GL_TEXTURE_2D);
            CausticFrame = (CausticFrame + 1) % CausticFrameCount;
        }
        return;
    }
    glBindTexture(GL_TEXTURE_2D, Texture);
    glEnable(GL_TEXTURE_2D);
}

void TModel::Draw(const GlCapabilities& gl) {
    CausticFramesAtDraw.resize(Materials.size());
    for (size_t index = 0; index < Materials.size(); ++index) {
        CausticFramesAtDraw[index] = Materials[index].CausticFrame;
    }
    if (gl.DrawingPath == ModelDrawingPath::Corners) {
        DrawCorners(gl);
    } else {
        DrawArrays(gl);
    }
}

void TModel::DrawAgain(const GlCapabilities& gl, DrawnSince since) {
    if (since == DrawnSince::Others) {
        AppliedHeld = false;
    }
    // The bones have not moved since the last Draw: the corners pose as they did, and the pose
    // buffer still holds the vertices as they were posed. The caustic frames step as they did.
    for (size_t index = 0; index < Materials.size() && index < CausticFramesAtDraw.size();
         ++index) {
        Materials[index].CausticFrame = CausticFramesAtDraw[index];
    }
    if (gl.DrawingPath == ModelDrawingPath::Corners) {
        DrawCorners(gl, true);
    } else {
        DrawArrays(gl, true);
    }
}

void TModel::ApplyMeshMaterial(size_t mesh, const GlCapabilities& gl, bool again) {
    TMaterial* material = MeshMaterial(mesh);
    if (again && AppliedHeld && material == LastApplied) {
        return; // the GL holds it still
    }
    if (material != nullptr) {
        material->Apply(gl);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
    LastApplied = material;
    AppliedHeld = true;
}

void TModel::DrawCorners(const GlCapabilities& gl, bool again) {
    // Without the entry point the coordinates go the single-texture way, to unit 0.
    const bool multitexture = Multitexture && gl.MultiTexCoord2f != nullptr;
    for (size_t mesh = 0; mesh < Meshes.size(); ++mesh) {
        ApplyMeshMaterial(mesh, gl, again);
        glBegin(GL_TRIANGLES);
        ForEachCorner(Meshes[mesh],
                      [&](const TNormal* normal, const TVec& vertex, const TPoint& position) {
                          if (normal != nullptr) {
                              glNormal3f(normal->X, normal->Y, normal->Z);
                          }
                          SendTexCoord(gl, multitexture, Caustics, vertex);
                          glVertex3fv(position.data());
                      });
        glEnd();
    }
}

void TModel::DrawArrays(const GlCapabilities& gl, bool again) {
    // The coordinates go where DrawCorners sends them: to unit 0 and, with the caustic layer,
    // unit 1 too; the single-texture way to unit 0, the client unit left active.
    const bool multitexture = Multitexture && gl.MultiTexCoord2f != nullptr;
    const bool secondUnit = multitexture && Caustics;
    if (secondUnit && gl.ClientActiveTexture == nullptr) {
        DrawCorners(gl, again);
        return;
    }
    const std::vector<MeshArrays>& arrays = Arrays();
    // The corners never change: with buffer objects they are given to the GL once, not copied
    // from our memory at every draw.
    const bool indexBuffers =
        gl.HasBufferObjects() && gl.DrawingPath != ModelDrawingPath::ClientArrays;
    if (indexBuffers && !StaleIndexBuffers.empty()) {
        gl.DeleteBuffers(static_cast<GLsizei>(StaleIndexBuffers.size()), StaleIndexBuffers.data());
        StaleIndexBuffers.clear();
    }
    // The bones do not move while the model is drawn: one pose serves every mesh.
    const float* pose = again && !Pose.empty() ? Pose.data() : PoseVertices().data();
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    if (secondUnit) {
        gl.ClientActiveTexture(GlTexture1Arb);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        gl.ClientActiveTexture(GlTexture0Arb);
    }
    for (size_t index = 0; index < Meshes.size(); ++index) {
        ApplyMeshMaterial(index, gl, again);
        const MeshArrays& mesh = arrays[index];
        if (mesh.Corners.empty()) {
            continue;
        }
        glVertexPointer(3, GL_FLOAT, 0, pose + 3 * mesh.FirstVertex);
        glTexCoordPointer(2, GL_FLOAT, 0, mesh.TexCoords.data());
        if (secondUnit) {
            gl.ClientActiveTexture(GlTexture1Arb);
            glTexCoordPointer(2, GL_FLOAT, 0, mesh.TexCoords.data());
            gl.ClientActiveTexture(GlTexture0Arb);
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
                gl.GenBuffers(1, &name);
                gl.BindBuffer(GlElementArrayBufferArb, name);
                gl.BufferData(GlElementArrayBufferArb, static_cast<std::ptrdiff_t>(bytes), indices,
                              GlStaticDrawArb);
            } else {
                gl.BindBuffer(GlElementArrayBufferArb, name);
            }
            indices = nullptr; // from the start of the bound buffer
        }
        if (gl.DrawRangeElements != nullptr) {
            gl.DrawRangeElements(GL_TRIANGLES, mesh.LowestVertex, mesh.HighestVertex, corners, type,
                                 indices);
        } else {
            glDrawElements(GL_TRIANGLES, corners, type, indices);
        }
        // What the last corner leaves current when the corners are sent one by one.
        if (mesh.HasLastNormal) {
            glNormal3f(mesh.LastNormal.X, mesh.LastNormal.Y, mesh.LastNormal.Z);
        }
        SendTexCoord(gl, multitexture, Caustics, Meshes[index].Vertices[mesh.LastVertex]);
    }
    if (indexBuffers) {
        // Other drawing gives its corners from our memory.
        gl.BindBuffer(GlElementArrayBufferArb, 0);
    }
    if (secondUnit) {
        gl.ClientActiveTexture(GlTexture1Arb);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        gl.ClientActiveTexture(GlTexture0Arb);
    }
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

void TAnimate::Draw(const GlCapabilities& gl) {
    glPushMatrix();
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
    AnimModel->Draw(gl);
    glPopMatrix();
}

void TAnimate::DrawAgain(const GlCapabilities& gl, DrawnSince since) {
    glPushMatrix();
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
    AnimModel->DrawAgain(gl, since);
    glPopMatrix();
}

void TAnimate::Render(const GlCapabilities& gl) {
    Draw(gl);
    AdvanceByTimer();
}

} // namespace tavren
