#pragma once
// Sprites: the list of named placeholder sprites, <content root>/Sprites.json:
//   {"Button": {"color": "#3A7BD5", "shape": "rounded", "label": "OK", "size": [300, 120]}, ...}
// "color" takes the colour forms of templates, "shape" is rect (the default), rounded, circle or
// triangle, "label" is optional, "size" is the native size in pixels (both sides positive).
// Members starting with "//" are comments. The list is read on first use and kept until the
// content root changes or the runtime resets; a malformed list is an error naming the file and
// the member. Templates that name a sprite the list lacks are rejected when they load.
#include <map>
#include <stdexcept>
#include <string>

#include "engine/ui/Sprite.h"

namespace engine {

class SpriteListError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Sprites {
  public:
    // The sprite of that name, or nullptr (also for ""). Throws SpriteListError when the list
    // is malformed.
    static const Sprite* Find(const std::string& name);
    static bool Exists(const std::string& name) { return Find(name) != nullptr; }
    // Every sprite, by name.
    static const std::map<std::string, Sprite>& All();

    // Reads <content root>/Sprites.json now (a missing file is an empty list).
    static void LoadDefault();
    // Reads a list from `file`; throws SpriteListError and keeps the current list on failure.
    static void Load(const std::string& file);
    // Forgets the list; the next lookup reads it again.
    static void Clear();
};

}  // namespace engine
