#pragma once
// StructMapRnd: one generated level past the designed ones. Either three piece numbers (start,
// middle, end) with no bonus map, or no pieces and the number of one bonus map.
#include <utility>
#include <vector>

namespace game {

class StructMapRnd {
  public:
    // No pieces and no bonus map: an empty slot, filled by the next draw.
    StructMapRnd() = default;
    // A bonus level.
    explicit StructMapRnd(int v) : IdMapBonus(v) {}
    // A level made of pieces.
    explicit StructMapRnd(std::vector<int> a) : IdMapsRnd(std::move(a)) {}

    // Start, middle and end piece numbers; empty for a bonus level.
    std::vector<int> IdMapsRnd;
    // The bonus map number; -1 when the level is made of pieces.
    int IdMapBonus = -1;

    bool IsEmpty() const { return IdMapsRnd.empty() && IdMapBonus == -1; }

    template <class V>
    void Reflect(V& v) {
        v("IdMapsRnd", IdMapsRnd);
        v("IdMapBonus", IdMapBonus);
    }

    friend bool operator==(const StructMapRnd&, const StructMapRnd&) = default;
};

}  // namespace game
