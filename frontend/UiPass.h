#pragma once
// UiPass: the UI canvases over the 3D picture, in screen pixels.
#include "frontend/Font.h"
#include "frontend/GlProgram.h"
#include "frontend/QuadBatch.h"

namespace frontend {

class UiPass {
  public:
    UiPass();
    void Draw(int width, int height);

  private:
    GlProgram program_;
    QuadBatch batch_;
    Font font_;
};

}  // namespace frontend
