#pragma once
// Screenshots: the back buffer's pixels, turned the right way up (GL's rows run from the bottom)
// and saved as a PNG.
#include <string>

namespace frontend {

// Reads the current framebuffer (width x height from the lower-left corner) and writes it to
// `path`; throws std::runtime_error naming the file when it cannot.
void SaveFramebufferPng(int width, int height, const std::string& path);

}  // namespace frontend
