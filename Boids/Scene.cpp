#include "Scene.h"

#include "Backdrop.h"
#include "DataFolder.h"
#include "ExtOpenGL.h"
#include "FlockDrawing.h"
#include "MessageSink.h"
#include "Model.h"
#include "OpenGL.h"
#include "SceneConstants.h"
#include "Textures.h"

#include <stdexcept>
#include <utility>

namespace tavren {

namespace {

// OpenGL 1.2's edge clamping; a GL without it keeps repeating.
constexpr GLint GlClampToEdge = 0x812F;
constexpr char ModelFailureCaption[] = "Tavren";

// Adds the time of clock since `since` to `seconds` of profile, if there is one, and starts
// the next part.
void EndPart(SceneProfile* profile, double SceneProfile::*seconds, ClockSource& clock,
             double& since) {
    if (profile == nullptr) {
        return;
    }
    glFinish();
    const double now = ClockSeconds(clock);
    profile->*seconds += now - since;
    since = now;
}

// A model that fails, at set-up or while it plays, is reported as the loader reports it and
// left out; the rest of the scene goes on.
void ReportModelFailure(const ModelError& error) {
    RendererMessages().ShowMessage(error.what(), ModelFailureCaption);
}

void AddFish(TFlock& school, int32_t count) {
    for (int32_t fish = 0; fish < count; ++fish) {
        school.AddBoid(SceneFish);
    }
}

} // namespace

RendererScene::RendererScene(SceneInputs inputs) : Inputs(std::move(inputs)) {
    if (Inputs.Clock == nullptr) {
        throw std::invalid_argument("the scene needs the platform's clock");
    }
    if (!Inputs.LoadPicture) {
        Inputs.LoadPicture = LoadTexture;
    }
}

RendererScene::~RendererScene() = default;

void RendererScene::DrawBackground() const {
    glPushMatrix();
    glTranslatef(BackdropOffsetX, BackdropOffsetY, BackdropOffsetZ);
    glBindTexture(GL_TEXTURE_2D, BackgroundTexture);
    glColor3f(1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    for (const BackdropQuad& quad : BackdropQuads) {
        for (const BackdropCorner& corner : quad) {
            glTexCoord2f(corner.S, corner.T);
            glVertex3f(corner.X, corner.Y, 0.0f);
        }
    }
    glEnd();
    glPopMatrix();
}

void RendererScene::ApplyView(const ViewSize& view) const {
    glViewport(0, 0, view.Width, view.Height);
    const ViewAngles angles = ViewAnglesFor(view.Width, view.Height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(angles.FovY, angles.Aspect, NearPlane, FarPlane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void RendererScene::ResizeScene(int32_t width, int32_t height) {
    if (height == 0) {
        height = 1;
    }
    Views.front() = {width, height, SchoolView(ViewAnglesFor(width, height))};
    ApplyView(Views.front());
}

void RendererScene::ResizeView(size_t view, int32_t width, int32_t height) {
    if (view == 0) {
        ResizeScene(width, height);
        return;
    }
    if (height == 0) {
        height = 1;
    }
    if (Views.size() <= view) {
        Views.resize(view + 1);
    }
    Views[view] = {width, height, SchoolView(ViewAnglesFor(width, height))};
}

void RendererScene::SetUpScene(GlProcLoader glProcedures) {
    Gl = FindGlCapabilities(glProcedures, Inputs.DrawingPath);
    glClearColor(ClearColour[0], ClearColour[1], ClearColour[2], ClearColour[3]);
    glShadeModel(GL_SMOOTH);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);

    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, AlphaThreshold);

    glEnable(GL_FOG);
    glFogi(GL_FOG_MODE, GL_EXP2);
    glFogfv(GL_FOG_COLOR, FogColour.data());
    glFogf(GL_FOG_DENSITY, FogDensity);
    glHint(GL_FOG_HINT, GL_NICEST);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);

    const std::string& data = Inputs.DataFolder;
    BackgroundTexture = 0;
    Inputs.LoadPicture(data + BackgroundPictureFile, BackgroundTexture);
    if (BackgroundTexture != 0) {
        glBindTexture(GL_TEXTURE_2D, BackgroundTexture);
        // The strip's top and bottom rows end there: repeated, the dark top would bleed into the
        // bottom edge, where the strip meets the fogged sand.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GlClampToEdge);
        // The strip faces the viewer, never moves, and is drawn larger than its picture on the
        // screens it is made for: read without its levels it cannot shimmer, and a GL need not
        // work out, pixel by pixel, which level to read.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }

    ClockSource& clock = *Inputs.Clock;
    std::unique_ptr<UniformRandom> random =
        Inputs.Random ? std::move(Inputs.Random) : std::make_unique<MersenneRandom>();
    const ModelTextureLoader textures = DataFolderTextures(data, Inputs.LoadPicture);
    SceneSchool.reset();
    try {
        SceneSchool = CreateFlock({.ModelCount = SchoolModelCount,
                                   .AreaWidth = SchoolAreaWidth,
                                   .AreaHeight = SchoolAreaHeight,
                                   .ModelPath = data + FishModelFile,
                                   .Texturing = FishTexturing},
                                  textures, clock, std::move(random), Gl);
        AddFish(*SceneSchool, SchoolSizeForSetting(Inputs.FishSetting));
    } catch (const ModelError& error) {
        ReportModelFailure(error);
    }
    SceneTerrain.reset();
    try {
        SceneTerrain = std::make_unique<TAnimate>(data + TerrainModelFile, ModelFramesPerSecond,
                                                  TerrainTexturing, textures, clock);
    } catch (const ModelError& error) {
        ReportModelFailure(error);
    }
}

void RendererScene::DrawScene() {
    // Another view's drawing has set its own viewport and projection since.
    if (Views.size() > 1) {
        ApplyView(Views.front());
    }
    DrawSeenFrom(0);
}

void RendererScene::DrawView(size_t view) {
    if (view == 0 || view >= Views.size()) {
        return;
    }
    ApplyView(Views[view]);
    DrawSeenFrom(view);
}

void RendererScene::DrawSeenFrom(size_t view) {
    // The first view steps the school and moves the fish on; the others show what it drew.
    const bool first = view == 0;
    SceneProfile* const profile = Inputs.Profile;
    ClockSource& clock = *Inputs.Clock;
    double since = profile != nullptr ? ClockSeconds(clock) : 0;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glTranslatef(CameraOffset.X, CameraOffset.Y, CameraOffset.Z);
    EndPart(profile, &SceneProfile::RestSeconds, clock, since);

    // The school's 10 x 10 square, tilted away from the viewer.
    glPushMatrix();
    glRotatef(SchoolTiltDegrees, 1.0f, 0.0f, 0.0f);
    if (SceneSchool) {
        if (first) {
            SceneSchool->Update();
            EndPart(profile, &SceneProfile::SimulationSeconds, clock, since);
        }
        try {
            if (Includes(Inputs.Parts, SceneParts::School)) {
                if (first) {
                    DrawFlock(*SceneSchool, Views[view].School);
                } else {
                    DrawFlockAgain(*SceneSchool, Views[view].School);
                }
            }
        } catch (const ModelError& error) {
            ReportModelFailure(error);
        }
        EndPart(profile, &SceneProfile::FishDrawingSeconds, clock, since);
    }
    glPopMatrix();

    if (Gl.ActiveTexture != nullptr) {
        Gl.ActiveTexture(GlTexture0Arb);
    }
    if (Includes(Inputs.Parts, SceneParts::Background)) {
        DrawBackground();
    }
    glDisable(GL_TEXTURE_2D);
    EndPart(profile, &SceneProfile::RestSeconds, clock, since);

    // Turned by 20 degrees about x in all, with the player's own quarter turn.
    if (SceneTerrain && Includes(Inputs.Parts, SceneParts::Floor)) {
        const PushedMatrix floorPlace;
        glTranslatef(TerrainOffset.X, TerrainOffset.Y, TerrainOffset.Z);
        glRotatef(TerrainTiltDegrees, 1.0f, 0.0f, 0.0f);
        glScalef(TerrainScale, TerrainScale, TerrainScale);
        glColor3f(1.0f, 1.0f, 1.0f);
        try {
            if (first) {
                SceneTerrain->Draw(Gl);
            } else {
                SceneTerrain->DrawAgain(Gl, DrawnSince::Others);
            }
            if (view + 1 == Views.size()) {
                SceneTerrain->AdvanceByTimer();
            }
        } catch (const ModelError& error) {
            SceneTerrain.reset();
            ReportModelFailure(error);
        }
    }
    // The caustic unit, left active by the terrain, is switched off for the next frame's fish.
    glDisable(GL_TEXTURE_2D);
    EndPart(profile, &SceneProfile::TerrainDrawingSeconds, clock, since);
    if (profile != nullptr && first) {
        ++profile->Frames;
    }
}

void RendererScene::FreeScene() {
    SceneSchool.reset();
    SceneTerrain.reset();
}

} // namespace tavren
