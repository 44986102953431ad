// The scene's numbers, named: where the camera, the school and the sea floor sit, the fog and
// the clear colour, the school's area and its fish, and the files the scene reads from the data
// folder. Plain values, without GL, so that tests and tools can use them too.
#pragma once

#include "Boid.h"
#include "Model.h"

#include <array>
#include <cstdint>

namespace tavren {

struct SceneOffset {
    float X = 0;
    float Y = 0;
    float Z = 0;
};

using SceneColour = std::array<float, 4>;

// The data folder's files that the scene reads.
inline constexpr char BackgroundPictureFile[] = "Tavren200.bmp";
inline constexpr char FishModelFile[] = "Tavren.pp1";
inline constexpr char TerrainModelFile[] = "Tavren.pp2";
inline constexpr char SettingsFile[] = "Tavren.ini";

// The GL state of the whole run: clear colour, fog, and the alpha below which (and at which)
// fragments are dropped.
inline constexpr SceneColour ClearColour = {0.3f, 0.3f, 1.0f, 0.0f};
inline constexpr SceneColour FogColour = {0.0f, 0.0f, 0.8f, 0.0f};
inline constexpr float FogDensity = 0.04f;
inline constexpr float AlphaThreshold = 0.4f;

// The projection: the vertical field of view in degrees and the depth range.
inline constexpr double FieldOfViewDegrees = 45.0;
inline constexpr double NearPlane = 1.0;
inline constexpr double FarPlane = 100.0;

// The camera: everything below is placed relative to it.
inline constexpr SceneOffset CameraOffset = {-4.5f, -2.0f, -5.0f};
// The school's plane, tilted away from the viewer about x.
inline constexpr float SchoolTiltDegrees = -45.0f;
// The sea floor: placed, tilted about x (20 degrees in all with its player's own quarter turn)
// and scaled from model units.
inline constexpr SceneOffset TerrainOffset = {6.5f, -2.0f, -1.5f};
inline constexpr float TerrainTiltDegrees = -70.0f;
inline constexpr float TerrainScale = 0.05f;

// Both models play at this many animation frames per second of real time.
inline constexpr double ModelFramesPerSecond = 24.0;
inline constexpr ModelTexturing FishTexturing = ModelTexturing::Multitexture;
inline constexpr ModelTexturing TerrainTexturing = ModelTexturing::MultitextureWithCaustics;

// The school: one model slot and a square area of simulation units that wraps around.
inline constexpr int32_t SchoolModelCount = 1;
inline constexpr double SchoolAreaWidth = 1000.0;
inline constexpr double SchoolAreaHeight = 1000.0;

// Every fish of the scene: the same traits and colour, so that all are kin.
inline constexpr FishTraits SceneFish = {
    .ModelIndex = 0,
    .MaxSpeed = 0.8,
    .MinSpeed = 0.5,
    .TurnStep = 0.01,
    .AccelStep = 0.05,
    .ViewRadius = 60.0,
    .CollisionRadius = 50.0,
    .AttackRatio = 1.0,
    .FleeRatio = 1.0,
    .Color = {0.99f, 0.99f, 0.99f},
};

// The school's drawing: simulation units per drawing unit (the area becomes a 10 x 10
// square), the fish model's scale, how far ahead of a fish the point lies that gives its
// bearing, and the depth over which fish farther back grow darker.
inline constexpr double SimulationUnitsPerDrawingUnit = 100.0;
inline constexpr float FishScale = 0.005f;
inline constexpr double FishHeadAhead = 20.0;
inline constexpr float FishShadingDepth = 10.0f;

} // namespace tavren
