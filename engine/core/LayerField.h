#pragma once
// LayerField: an object's layer, read and written as an int. A write that changes it moves one
// count shared by all objects, so that a system keeping copies of layers (physics, for its
// collision filters) compares them only after some layer changed, not every object every step.
#include <cstdint>

namespace engine {

class LayerField {
  public:
    LayerField(int value = 0) : value_(value) {}
    LayerField(const LayerField&) = delete;
    LayerField& operator=(const LayerField& other) { return *this = other.value_; }
    LayerField& operator=(int value) {
        if (value != value_) {
            value_ = value;
            ++changes_;
        }
        return *this;
    }
    operator int() const { return value_; }

    // How many layer writes changed a layer, over all objects.
    static uint64_t changes() { return changes_; }

  private:
    int value_;
    static inline uint64_t changes_ = 0;
};

}  // namespace engine
