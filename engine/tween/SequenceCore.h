#pragma once
// SequenceCore: a timeline of tweens and callbacks played as one tween. Items are placed when
// the sequence starts playing, so a child's setup (delay, loops) may still change until then:
//   Append   at the end of the timeline so far;
//   Join     with the start of the last tween or callback added;
//   Interval lengthens the timeline;
//   Callback at the end of the timeline so far;
//   Insert   at a given time.
// Children start from wherever their values are when their slot begins (a move appended after
// another starts where the first ended). Loops restart the timeline; a sequence's own ease is
// not used (eases belong to its children) and yoyo or incremental loops play as restarts.
// Children play on the sequence's clock (their own unscaled switch is not used); an endless
// child counts one loop in the layout.
#include <memory>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace engine {

class SequenceCore : public TweenCore {
  public:
    SequenceCore() { ease = Ease::Linear; }

    // False (with a warning) once the sequence has started playing, or for a tween that already
    // belongs to a sequence, has ended, or is this sequence.
    bool Append(const std::shared_ptr<TweenCore>& t);
    bool Join(const std::shared_ptr<TweenCore>& t);
    bool Insert(Nanos at, const std::shared_ptr<TweenCore>& t);
    bool AppendInterval(Nanos length);
    bool AppendCallback(Action a);
    bool InsertCallback(Nanos at, Action a);

    Nanos LoopLength() const override;

  protected:
    void Begin() override;
    void Seek(Nanos pos, int64_t loop) override;

  private:
    enum class Place { Append, Join, Insert, Interval };
    struct Item {
        Place place;
        Nanos at = 0;  // given for Insert and Interval (its length); computed otherwise
        std::shared_ptr<TweenCore> tween;
        Action callback;
        bool fired = false;
    };
    bool Add(Item item);
    // Places every item; returns the timeline length.
    Nanos Layout(std::vector<Nanos>* starts) const;
    void AdvanceItems(Nanos pos);
    void RewindItems();

    std::vector<Item> items_;
    std::vector<size_t> order_;  // items by start time, ties in the order added
    std::vector<Nanos> starts_;
    Nanos length_ = 0;
    int64_t loop_ = 0;
};

}  // namespace engine
