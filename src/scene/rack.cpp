#include "scene/rack.h"

#include <vector>

namespace scene {

namespace {

constexpr float kSpacing = 2.0f * sizes::kCoinRadius + sizes::kRackGap;

// Where a direction of aim yaw `degrees` (0 is +z) at `distance` from the centre lies.
engine::Vec3 spot(float degrees, float distance) {
  const float a = glm::radians(degrees);
  return {distance * std::sin(a), sizes::kPieceY, distance * std::cos(a)};
}

}  // namespace

std::array<engine::Vec3, sizes::kPieceCount> openingRack() {
  // The Y's arms at yaw 60 and 300 and its stem at 180; each arm holds an inner coin, the outer
  // coin behind it and the outer coin beside that one.
  const float arms[] = {60.0f, 180.0f, 300.0f};
  const float between[] = {0.0f, 120.0f, 240.0f};
  const float ring = kSpacing, corner = 2.0f * kSpacing, edge = std::sqrt(3.0f) * kSpacing;
  std::vector<engine::Vec3> white, black;
  for (float a : arms) white.push_back(spot(a, ring));
  for (float a : between) black.push_back(spot(a, ring));
  for (float a : arms) white.push_back(spot(a, corner));
  for (float a : between) black.push_back(spot(a, corner));
  for (float a : arms) white.push_back(spot(a + 30.0f, edge));
  for (float a : between) black.push_back(spot(a + 30.0f, edge));
  std::array<engine::Vec3, sizes::kPieceCount> rack;
  std::copy(white.begin(), white.end(), rack.begin());
  std::copy(black.begin(), black.end(), rack.begin() + white.size());
  rack[sizes::kQueenIndex] = spot(0.0f, 0.0f);
  return rack;
}

}  // namespace scene
