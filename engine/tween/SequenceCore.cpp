/*
 * Plays a list of items along one timeline. Items are collected through Add, which closes once the
 * sequence has begun; Begin then fixes the start times and the playing order, and Seek advances
 * the items to a timeline position. A child tween is driven through its own Advance, with the
 * timeline position as its clock, so its delay, loops and callbacks work as they do outside a
 * sequence.
 */
#include "engine/tween/SequenceCore.h"

#include <algorithm>
#include <numeric>

#include "engine/log/Log.h"

namespace engine {

// Only an accepted tween is marked nested. The mark keeps it out of a second sequence and makes
// Tweens::Update leave it alone, so it is not advanced twice.
bool SequenceCore::Add(Item item) {
    if (begun()) {
        log::Warn("Tween sequence '{}': items can no longer be added once it has started", id);
        return false;
    }
    if (item.tween) {
        if (item.tween.get() == this || item.tween->nested || item.tween->ended()) {
            log::Warn("Tween sequence '{}': the tween is ended, nested already or the sequence itself", id);
            return false;
        }
        item.tween->nested = true;
    }
    items_.push_back(std::move(item));
    return true;
}

bool SequenceCore::Append(const std::shared_ptr<TweenCore>& t) {
    return t && Add({Place::Append, 0, t, {}});
}
bool SequenceCore::Join(const std::shared_ptr<TweenCore>& t) {
    return t && Add({Place::Join, 0, t, {}});
}
bool SequenceCore::Insert(Nanos at, const std::shared_ptr<TweenCore>& t) {
    return t && Add({Place::Insert, std::max<Nanos>(at, 0), t, {}});
}
bool SequenceCore::AppendInterval(Nanos length) {
    return Add({Place::Interval, std::max<Nanos>(length, 0), nullptr, {}});
}
bool SequenceCore::AppendCallback(Action a) {
    return Add({Place::Append, 0, nullptr, std::move(a)});
}
bool SequenceCore::InsertCallback(Nanos at, Action a) {
    return Add({Place::Insert, std::max<Nanos>(at, 0), nullptr, std::move(a)});
}

// Appending 1 s, joining 2 s and appending 0.5 s gives starts 0, 0 and 2 and a length of 2.5 s. An
// insert moves the start used by a later Join, but pushes the end only if it reaches past it.
Nanos SequenceCore::Layout(std::vector<Nanos>* starts) const {
    Nanos end = 0;
    Nanos lastStart = 0;
    if (starts) starts->assign(items_.size(), 0);
    for (size_t i = 0; i < items_.size(); ++i) {
        const Item& it = items_[i];
        Nanos at = 0;
        switch (it.place) {
            case Place::Append:
                at = end;
                break;
            case Place::Join:
                at = lastStart;
                break;
            case Place::Insert:
                at = it.at;
                break;
            case Place::Interval:
                // An interval has no start of its own, so the next Join still refers to the item
                // before it.
                end += it.at;
                continue;
        }
        lastStart = at;
        if (starts) (*starts)[i] = at;
        end = std::max(end, at + (it.tween ? it.tween->TotalLength() : 0));
    }
    return end;
}

// Before the start the layout is computed afresh, as children may still change; afterwards the
// length is fixed along with starts_.
Nanos SequenceCore::LoopLength() const {
    return begun() ? length_ : Layout(nullptr);
}

void SequenceCore::Begin() {
    length_ = Layout(&starts_);
    order_.resize(items_.size());
    std::iota(order_.begin(), order_.end(), size_t{0});
    std::stable_sort(order_.begin(), order_.end(),
                     [this](size_t a, size_t b) { return starts_[a] < starts_[b]; });
}

void SequenceCore::AdvanceItems(Nanos pos) {
    for (size_t i : order_) {
        if (ended()) return;  // a callback killed the sequence
        Item& it = items_[i];
        if (it.tween) {
            it.tween->Advance(pos, starts_[i]);
        } else if (!it.fired && IsDue(pos, starts_[i], 0)) {
            // Set before the call, so the callback fires once per loop even if it fails.
            it.fired = true;
            Guarded(
                "sequence callback", [&it] { it.callback(); }, it.callback.owner());
        }
    }
}

void SequenceCore::RewindItems() {
    for (Item& it : items_) {
        it.fired = false;
        if (it.tween) it.tween->Rewind();
    }
}

void SequenceCore::Seek(Nanos pos, int64_t loop) {
    // Finish every loop passed since the last advance before playing into the new one.
    while (loop_ < loop) {
        // Playing to the very end finishes the finite children and fires callbacks that a long
        // frame would otherwise skip.
        AdvanceItems(length_);
        if (ended()) return;
        RewindItems();
        ++loop_;
    }
    AdvanceItems(pos);
}

}  // namespace engine
