#pragma once
// Interface sprites: HUD pieces, portraits, the lock, the guide and control-scheme pictures
// and the basic tintable shapes. Paths in resourcePaths.h.
#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/graphics.h"

namespace content {

engine::Texture guiBallSprite(int index);   // 128x128; 0 white, 1 black, 2 queen, 3 empty
engine::Texture avatarSprite(int index);    // 256x256; 0 Adam, 1 Kali, 2 Player
engine::Texture lockSprite();               // 128x128
engine::Texture guideSprite(int type);      // 256x256; by guide type 0..3
engine::Texture controlSprite(int scheme);  // 256x256; by control scheme 0..2
// Panel, button, circle, slider, ... (white); only those named, or all.
std::vector<engine::Texture> uiShapeSprites(std::initializer_list<std::string_view> only = {});
std::vector<std::function<engine::Texture()>> uiShapeSpriteMakers();  // each making one of them

}  // namespace content
