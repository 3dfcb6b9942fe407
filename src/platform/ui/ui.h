#pragma once
// Everything a scene builder or game script needs for the UI.
#include "platform/ui/canvas.h"
#include "platform/ui/controls.h"
#include "platform/ui/eventSystem.h"
#include "platform/ui/font.h"
#include "platform/ui/graphics.h"
#include "platform/ui/layout.h"
#include "platform/ui/rectTransform.h"
#include "platform/ui/richText.h"
#include "platform/ui/scrollRect.h"
#include "platform/ui/textLayout.h"
