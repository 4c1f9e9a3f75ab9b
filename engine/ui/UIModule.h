#pragma once
// The UI module's start-up: registers the UI component types, installs the event system in the
// frame loop's UI event phase, checks sprite names in templates against content/Sprites.json and
// installs the input script's tap resolver.
namespace engine::ui {

void RegisterComponents();

}  // namespace engine::ui
