#pragma once
// The authored game scene, built in code: board, pieces, striker, pockets, cameras, cue, guide,
// rooms, light and audio objects at the paths the game looks up (sceneNames.h).
// Install the generated textures, clips and meshes first: materials, sources and renderers
// take them by path, and anything missing shows as plain colour, stays silent or is not drawn.
#include <vector>

#include "platform/scene.h"

namespace scene {

// Every mesh the builders below draw, under its path. Pure: made with the pictures, off the
// game thread (content::contentParts), so that building the scene makes none.
std::vector<engine::NamedMesh> generateMeshes();
// The guide's colours, a texel each, made with the meshes.
engine::Texture guidePalette();

// Everything below, after the layer collisions are set.
void buildGameScene(engine::Scene& scene);

void buildBoard(engine::Scene& scene);     // surface, frame, rails, pockets, outer box
void buildPieces(engine::Scene& scene);    // the opening rack and its touch area
void buildStriker(engine::Scene& scene);   // "gola" with its model, marker and touch area
void buildCameras(engine::Scene& scene);   // the rigs and the camera
void buildCue(engine::Scene& scene);       // the cue, its holding place, the placement ring
void buildGuide(engine::Scene& scene);     // aiming guide, hidden
void buildRooms(engine::Scene& scene);     // "room0" plain and active, "room1" furnished
void buildLighting(engine::Scene& scene);  // light with shadows and the ambient bands
void buildAudio(engine::Scene& scene);     // music and the rail channel

}  // namespace scene
