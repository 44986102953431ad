#include "Scene.h"

#include "Backdrop.h"
#include "DataFolder.h"
#include "ExtOpenGL.h"
#include "FlockDrawing.h"
#include "MessageSink.h"
#include "Model.h"
#include "ModelDrawing.h"
#include "OpenGL.h"
#include "Textures.h"

#include <chrono>
#include <utility>

namespace tavren {

namespace {

constexpr GLfloat FogColour[4] = {0.0f, 0.0f, 0.8f, 0.0f};
// OpenGL 1.2's edge clamping; a GL without it keeps repeating.
constexpr GLint GlClampToEdge = 0x812F;
constexpr char ModelFailureCaption[] = "Tavren";

using ProfileClock = std::chrono::steady_clock;

// Adds the time since `since` to `seconds` of profile, if there is one, and starts the next
// part.
void EndPart(SceneProfile* profile, double SceneProfile::*seconds,
             ProfileClock::time_point& since) {
    if (profile == nullptr) {
        return;
    }
    glFinish();
    const ProfileClock::time_point now = ProfileClock::now();
    profile->*seconds += std::chrono::duration<double>(now - since).count();
    since = now;
}

// A model that fails, at set-up or while it plays, is reported as the loader reports it and
// left out; the rest of the scene goes on.
void ReportModelFailure(const ModelError& error) {
    RendererMessages().ShowMessage(error.what(), ModelFailureCaption);
}

void AddFish(TFlock& school, int32_t count) {
    for (int32_t fish = 0; fish < count; ++fish) {
        school.AddBoid(0, 0.8, 0.5, 0.01, 0.05, 60.0, 50.0, 1.0, 1.0, 0.99f, 0.99f, 0.99f);
    }
}

} // namespace

SceneInputs SceneInputsFromDataFolder(std::string dataFolder) {
    SceneInputs inputs;
    inputs.FishSetting = ReadFishSetting(dataFolder + "Tavren.ini");
    inputs.DataFolder = std::move(dataFolder);
    return inputs;
}

RendererScene::RendererScene(SceneInputs inputs) : Inputs(std::move(inputs)) {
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

void RendererScene::ResizeScene(int32_t width, int32_t height) {
    if (height == 0) {
        height = 1;
    }
    glViewport(0, 0, width, height);
    const ViewAngles view = ViewAnglesFor(width, height);
    SchoolInView = SchoolView(view);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(view.FovY, view.Aspect, NearPlane, FarPlane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void RendererScene::SetUpScene() {
    glClearColor(0.3f, 0.3f, 1.0f, 0.0f);
    glShadeModel(GL_SMOOTH);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);

    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.4f);

    glEnable(GL_FOG);
    glFogi(GL_FOG_MODE, GL_EXP2);
    glFogfv(GL_FOG_COLOR, FogColour);
    glFogf(GL_FOG_DENSITY, 0.04f);
    glHint(GL_FOG_HINT, GL_NICEST);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);

    const std::string& data = Inputs.DataFolder;
    BackgroundTexture = 0;
    Inputs.LoadPicture(data + "Tavren200.bmp", BackgroundTexture);
    if (BackgroundTexture != 0) {
        // The strip's top and bottom rows end there: repeated, the dark top would bleed into the
        // bottom edge, where the strip meets the fogged sand.
        glBindTexture(GL_TEXTURE_2D, BackgroundTexture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GlClampToEdge);
    }

    ClockSource& clock = *Inputs.Clock;
    std::unique_ptr<UniformRandom> random =
        Inputs.Random ? std::move(Inputs.Random) : std::make_unique<MersenneRandom>();
    const ModelTextureLoader textures = DataFolderTextures(data, Inputs.LoadPicture);
    SceneSchool.reset();
    try {
        SceneSchool = CreateFlock(1, 1000.0, 1000.0, data + "Tavren.pp1", true, false, textures,
                                  clock, std::move(random));
        AddFish(*SceneSchool, SchoolSizeForSetting(Inputs.FishSetting));
    } catch (const ModelError& error) {
        ReportModelFailure(error);
    }
    SceneTerrain.reset();
    try {
        SceneTerrain = CreateModelPlayer(data + "Tavren.pp2", 24.0, true, true, textures, clock);
    } catch (const ModelError& error) {
        ReportModelFailure(error);
    }
}

void RendererScene::DrawScene() {
    SceneProfile* const profile = Inputs.Profile;
    ProfileClock::time_point since = ProfileClock::now();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glTranslatef(CameraX, CameraY, CameraZ);
    EndPart(profile, &SceneProfile::RestSeconds, since);

    // The school's 10 x 10 square, tilted away from the viewer.
    glPushMatrix();
    glRotatef(SchoolTiltDegrees, 1.0f, 0.0f, 0.0f);
    if (SceneSchool) {
        SceneSchool->Update();
        EndPart(profile, &SceneProfile::SimulationSeconds, since);
        try {
            if (Includes(Inputs.Parts, SceneParts::School)) {
                DrawFlock(*SceneSchool, SchoolInView);
            }
        } catch (const ModelError& error) {
            ReportModelFailure(error);
        }
        EndPart(profile, &SceneProfile::FishDrawingSeconds, since);
    }
    glPopMatrix();

    if (glActiveTextureARB != nullptr) {
        glActiveTextureARB(GlTexture0Arb);
    }
    if (Includes(Inputs.Parts, SceneParts::Background)) {
        DrawBackground();
    }
    glDisable(GL_TEXTURE_2D);
    EndPart(profile, &SceneProfile::RestSeconds, since);

    // Turned by 20 degrees about x in all, with the player's own quarter turn.
    if (SceneTerrain && Includes(Inputs.Parts, SceneParts::Floor)) {
        const PushedMatrix floorPlace;
        glTranslatef(6.5f, -2.0f, -1.5f);
        glRotatef(-70.0f, 1.0f, 0.0f, 0.0f);
        glScalef(0.05f, 0.05f, 0.05f);
        glColor3f(1.0f, 1.0f, 1.0f);
        try {
            SceneTerrain->Render();
        } catch (const ModelError& error) {
            SceneTerrain.reset();
            ReportModelFailure(error);
        }
    }
    // The caustic unit, left active by the terrain, is switched off for the next frame's fish.
    glDisable(GL_TEXTURE_2D);
    EndPart(profile, &SceneProfile::TerrainDrawingSeconds, since);
    if (profile != nullptr) {
        ++profile->Frames;
    }
}

void RendererScene::FreeScene() {
    SceneSchool.reset();
    SceneTerrain.reset();
}

} // namespace tavren
