#pragma once
// ListBall: one ball's entry in the race ranking: a rival (its place among the race's rivals) or
// the player (-1), its straight-line distance to the finish at the last measurement, and whether
// it is not running (finished, or not started yet).
//
// Balls that are not running lead, in the order they stopped; the running ones follow by
// increasing distance. Sorting is stable, so entries that compare equal keep the order they had
// (a newly finished ball stays behind those finished before it).
#include <memory>
#include <vector>

#include "engine/core/Registry.h"

namespace game {

struct ListBall {
    int index = 0;
    float distance = 100.0f;
    bool isFinish = false;

    int Index() const { return index; }
    float Distance() const { return distance; }
    bool IsFinish() const { return isFinish; }

    // Negative when this entry ranks before `other`, positive after, 0 when neither (equal
    // distances, or a distance that is not a number).
    int CompareTo(const ListBall& other) const;

    // Sorts by CompareTo keeping the order of equal entries (an insertion sort: a race has six).
    static void Sort(std::vector<std::shared_ptr<ListBall>>& list);

    static void Fields(engine::StructFields<ListBall>& f);
};

}  // namespace game
