// Everything of the engine layer in one include.
#pragma once
#include "Action.h"
#include "Audio.h"
#include "Backend.h"
#include "Director.h"
#include "Event.h"
#include "FileUtils.h"
#include "Node.h"
#include "Ref.h"
#include "Renderer.h"
#include "Sprites.h"
#include "Texture.h"
#include "Types.h"
