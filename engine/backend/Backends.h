// The three backends behind createBackend.
#pragma once
#include <memory>
#include <string>

#include "engine/Backend.h"

namespace eng::backend {

std::unique_ptr<Backend> createHeadlessBackend();
std::unique_ptr<Backend> createOffscreenBackend(int width, int height, std::string& error);
std::unique_ptr<Backend> createWindowBackend(const RunOptions& options, std::string& error);

} // namespace eng::backend
