#pragma once
// The pilot: plays the game as one finger does. On each frame, before the input is read, it looks
// at what a player sees (the screens, the ball, the camera) and may append one finger event (down,
// move or up, at a whole pixel inside the screen) or one tap of a named button to the run's script.
// It never writes to the scene: whatever it does reaches the game through the script, exactly as a
// script file would.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/input/ScriptedInput.h"
#include "engine/math/Types.h"
#include "tools/autopilot/ModeEntry.h"
#include "tools/autopilot/Route.h"

namespace autopilot {

struct PilotSettings {
    // Courses to finish one after the other (Continue between them); 1 proves one course.
    int courses = 1;
    // Game seconds from Play after which a course counts as failed.
    double limitSeconds = 90.0;
    // Frames the run goes on after the last finish: the glide has ended and the end screen opened.
    int framesAfterFinish = 100;
    // After the last finish also Continue, and end once the next level waits on the home screen.
    bool continueAfterLast = false;
    // On the first course, take the road into its mini-map entry (the route's "entry"), play the
    // mini map to its end portal and the level on from the return point.
    bool takeEntry = false;
    // With takeEntry: end this many frames after the ball has entered the mini-map entry (the
    // switch's first action, which draws the mini map, comes 0.3 s after it); -1 plays on.
    int framesAfterEntry = -1;
    // With takeEntry: the road into the entry as a script the seed search replayed (its events, from
    // launch), played as it stands instead of steered, so that this run draws what that replay drew.
    std::vector<engine::ScriptEvent> road;
    // The road the run takes from the home screen: Play for the normal road, or a mode's button,
    // tapped at kModeTapSeconds from launch as the seed search taps it (tools/autopilot/ModeEntry.h).
    Mode mode = Mode::Normal;
};

struct PilotReport {
    bool finished = false;
    std::string failure;               // why not, with where the ball was
    std::vector<int> finishFrames;     // the frame of each finish
    std::vector<int> playFrames;       // the frame of each tap of Play
    std::vector<std::string> courses;  // the current level's root name at each Play
    int deaths = 0;
    int lastFrame = 0;                  // the last frame the run plays
    std::vector<int> switchFrames;      // the frame the loading overlay opened at each portal
    std::vector<std::string> miniMaps;  // the resource path of each mini map played
    // The run's coins (GameManager's `coin`) on the last frame before the finish: what a
    // super-bonus roulette multiplies.
    int coinBeforeFinish = 0;
};

class Pilot {
  public:
    Pilot(std::map<std::string, Route> routes, PilotSettings settings);

    // Called once per frame before the input phase.
    void Frame(engine::ScriptedInput& script);
    bool done() const { return done_; }
    const PilotReport& report() const { return report_; }
    // Every event the pilot appended, in order (the run's script is gone with the run).
    const std::vector<engine::ScriptEvent>& events() const { return events_; }

  private:
    enum class Stage { Launch, Road, WaitRelease, Steer, Switch, Finished, Continue, Done };
    struct WorldPoint {
        engine::math::Vec3 p;
        float speed;
        bool jump;
        bool finish;
        const engine::Transform* mover;  // what carries the ball from here to the next point
    };
    // Whether the moving platform under the stretch from point `k` to the next is there now.
    bool MoverThere(size_t k) const;

    void Emit(engine::ScriptedInput& script, engine::ScriptVerb verb, glm::vec2 at = {},
              const std::string& name = "");
    // The route of the current level: a mini map's by its path, the entry road of a level whose
    // entry is to be taken, else the level's own (a composed level's from its pieces). `counted`
    // when play starts from the home screen (the report's courses follow the Plays).
    bool BuildWorldRoute(bool counted = true);
    void LaunchMode(engine::ScriptedInput& script);
    void Steer(engine::ScriptedInput& script);
    void Fail(const std::string& why);
    // How far along the route (in units from its first point) the point nearest `p` lies, and how
    // far beside the route `p` is.
    std::pair<float, float> Along(const engine::math::Vec3& p) const;
    // In the banana mode: the nearest banana still on the map within a short way ahead along the
    // route, if any.
    std::optional<engine::math::Vec3> NextBanana(const engine::math::Vec3& ball) const;
    // The screen movement that the steering turns into the world direction `want` (horizontal).
    glm::vec2 ScreenDirection(const engine::math::Vec3& want) const;

    std::map<std::string, Route> routes_;
    PilotSettings settings_;
    PilotReport report_;
    Stage stage_ = Stage::Launch;
    bool done_ = false;
    int frame_ = -1;
    int stageFrame_ = 0;
    int finishedCourses_ = 0;

    std::vector<engine::ScriptEvent> events_;
    std::vector<WorldPoint> route_;
    std::vector<float> routeAlong_;  // distance from the first point to each point
    int lastCoin_ = 0;
    size_t progress_ = 0;
    std::optional<engine::math::Vec3> lastBall_;
    bool fingerDown_ = false;
    glm::ivec2 finger_{0};
    int stoppedFrames_ = 0;
    // The mini-map entry has been taken; the next route search looks along the whole route (the
    // ball comes back from a mini map at the level's return point).
    bool entered_ = false;
    bool searchAll_ = false;
};

}  // namespace autopilot
