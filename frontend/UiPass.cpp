#include "frontend/UiPass.h"

#include "frontend/Shaders.h"

namespace frontend {

UiPass::UiPass() : program_("ui", shaders::kUiVertex, shaders::kUiFragment), font_(Font::FindDefaultFile()) {}

void UiPass::Draw(int, int) {}

}  // namespace frontend
