/*
 * Orders ranking entries by comparing the finish flag first and the distance only between two
 * running balls.
 */
#include "game/play/ListBall.h"

#include <utility>

namespace game {

int ListBall::CompareTo(const ListBall& other) const {
    if (other.isFinish) return isFinish ? 0 : 1;
    if (isFinish) return -1;
    if (other.distance > distance) return -1;
    if (other.distance < distance) return 1;
    return 0;
}

void ListBall::Sort(std::vector<std::shared_ptr<ListBall>>& list) {
    for (size_t i = 1; i < list.size(); ++i) {
        // Taking the entry out leaves a gap at j that moves down as later entries shift up.
        // Distances 5, 9, 7 become 5, 7, 9: the 7 passes 9 and stops at 5.
        std::shared_ptr<ListBall> entry = std::move(list[i]);
        size_t j = i;
        // Only a strictly later entry moves back past this one.
        while (j > 0 && list[j - 1]->CompareTo(*entry) > 0) {
            list[j] = std::move(list[j - 1]);
            --j;
        }
        list[j] = std::move(entry);
    }
}

void ListBall::Fields(engine::StructFields<ListBall>& f) {
    f.Field("index", &ListBall::index)
        .Field("distance", &ListBall::distance)
        .Field("isFinish", &ListBall::isFinish);
}

}  // namespace game
