#pragma once
// Sequence: a handle on a timeline of tweens, intervals and callbacks (see SequenceCore for
// placement). Tweens added to a sequence are played by it and no longer on their own. Items are
// added before the sequence starts playing, i.e. in the frame it is created.
#include <memory>

#include "engine/tween/SequenceCore.h"
#include "engine/tween/Tween.h"

namespace engine {

class Sequence : public Tween {
  public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<SequenceCore> core) : Tween(core), seq_(std::move(core)) {}

    Sequence& Append(const Tween& t);
    Sequence& Join(const Tween& t);
    Sequence& Insert(float atSeconds, const Tween& t);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(Action a);
    Sequence& InsertCallback(float atSeconds, Action a);

  private:
    std::shared_ptr<SequenceCore> seq_;
};

}  // namespace engine
