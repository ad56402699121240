// The three backends behind createBackend.
#pragma once
#include <SDL_rect.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Backend.h"

namespace eng::backend {

std::unique_ptr<Backend> createHeadlessBackend();
std::unique_ptr<Backend> createOffscreenBackend(int width, int height, std::string& error);
std::unique_ptr<Backend> createWindowBackend(const RunOptions& options, std::string& error);

// Where a new window goes, given the usable area of each display: the remembered place when
// its centre lies on one (kept within that area), else, with fitToDisplay, centred on the first
// display at most 90 % of its height at the requested proportions; else the requested size,
// centred (x and y are then SDL_WINDOWPOS_CENTERED).
WindowPlace chooseWindowPlace(const RunOptions& options, const std::vector<SDL_Rect>& usable);

} // namespace eng::backend
