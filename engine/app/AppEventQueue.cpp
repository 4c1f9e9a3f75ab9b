#include "engine/app/AppEventQueue.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace engine::app {

bool AppEventQueue::ResumeQueued() const {
    return std::find(events_.begin(), events_.end(), Event::Resume) != events_.end();
}

void AppEventQueue::Dispatch() {
    // A handler may queue more (a focus change from a pause handler): those wait for the next frame.
    auto events = std::move(events_);
    events_.clear();
    Runtime& rt = Runtime::Get();
    for (Event e : events) {
        switch (e) {
            case Event::Pause:
                if (paused_) break;
                paused_ = true;
                rt.BroadcastPause(true);
                break;
            case Event::Resume:
                if (!paused_) break;
                paused_ = false;
                rt.BroadcastPause(false);
                break;
            case Event::FocusLost:
                rt.BroadcastFocus(false);
                break;
            case Event::Focus:
                rt.BroadcastFocus(true);
                break;
        }
    }
}

}  // namespace engine::app
