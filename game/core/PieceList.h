#pragma once
// PieceList: one list of a course piece's elements. A list can be absent (a composed random level
// leaves out a kind none of its pieces has), which is not the same as empty: templates and the
// dump keep the difference. Every walk over a list treats an absent one as empty and skips entries
// that no longer exist (debris destroys itself when it falls).
#include <optional>
#include <vector>

#include "engine/core/Ref.h"

namespace game {

template <class T>
using PieceList = std::optional<std::vector<engine::Ref<T>>>;

// Calls `fn` with every entry that still exists, in list order.
template <class T, class F>
void ForEachLive(const PieceList<T>& list, F&& fn) {
    if (!list) return;
    for (const engine::Ref<T>& entry : *list)
        if (entry) fn(*entry);
}

}  // namespace game
