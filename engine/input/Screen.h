#pragma once
// The screen the game draws to: size in pixels and density in dots per inch. Headless runs
// default to 540 x 960 at dpi 0 (no density reported); the driver sets them from the command line.

namespace engine {

class Screen {
  public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    static int width();
    static int height();
    static float dpi();

    // Throws std::invalid_argument unless both sides are positive.
    static void SetSize(int width, int height);
    // Throws std::invalid_argument for a negative or non-finite density (0 means "unknown").
    static void SetDpi(float dpi);

    static void Reset();
};

}  // namespace engine
