/*
 * Reads the back buffer, reverses its rows and writes them as an RGB PNG.
 */
#include "frontend/Screenshot.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <cstring>
#include <stdexcept>
#include <vector>

namespace frontend {

void SaveFramebufferPng(int width, int height, const std::string& path) {
    const size_t row = static_cast<size_t>(width) * 3;
    std::vector<unsigned char> pixels(row * static_cast<size_t>(height));
    // GL pads rows to 4 bytes by default: at width 5 a row of 15 bytes would take 16 and overrun
    // the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The frame must be drawn but not yet swapped, as a swap leaves the back buffer undefined.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    std::vector<unsigned char> flipped(pixels.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(&flipped[static_cast<size_t>(y) * row],
                    &pixels[static_cast<size_t>(height - 1 - y) * row], row);
    if (!stbi_write_png(path.c_str(), width, height, 3, flipped.data(), static_cast<int>(row)))
        throw std::runtime_error("cannot write the screenshot " + path);
}

}  // namespace frontend
