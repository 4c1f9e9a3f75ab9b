#pragma once
// The app events a driver collects between frames (pause, resume, focus), told to the scene in
// the frame's app-event phase. A pause while paused, or a resume while running, tells nobody.
#include <vector>

namespace engine::app {

class AppEventQueue {
  public:
    void Pause() { events_.push_back(Event::Pause); }
    void Resume() { events_.push_back(Event::Resume); }
    void Focus(bool focused) { events_.push_back(focused ? Event::Focus : Event::FocusLost); }

    bool paused() const { return paused_; }
    bool ResumeQueued() const;
    // Broadcasts the queued events in order and empties the queue.
    void Dispatch();

  private:
    enum class Event { Pause, Resume, FocusLost, Focus };
    std::vector<Event> events_;
    bool paused_ = false;
};

}  // namespace engine::app
