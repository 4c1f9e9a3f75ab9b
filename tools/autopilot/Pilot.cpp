#include "tools/autopilot/Pilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/math/Vector.h"
#include "engine/time/Time.h"
#include "game/core/Game.h"
#include "game/core/GameManager.h"
#include "game/core/Globals.h"
#include "game/core/LevelMapControl.h"
#include "game/play/BallBehaviour.h"
#include "game/play/OrbitCamera.h"

namespace autopilot {

using engine::ScriptVerb;
using engine::math::Vec3;

namespace {

// The frame rate the game sets; the stage waits below are counted in its frames.
constexpr int kFps = 80;
// Where the finger may go: clear of the screen's edges, the progress bar at the top and the
// bottom strip.
constexpr int kMarginX = 40;
constexpr int kMarginBottom = 120;
constexpr int kMarginTop = 160;
// The steering: accelerations the speed profile plans with (units/s²), the push per unit of
// missing velocity and its bounds (pixels a frame).
constexpr float kAccelerate = 10.0f;
constexpr float kBrake = 9.0f;
constexpr float kPixelsPerSpeed = 2.5f;
constexpr float kMinPixels = 3.0f;
constexpr float kMaxPixels = 45.0f;

float Horizontal(const Vec3& v) {
    return std::hypot(v.x, v.z);
}

Vec3 Flat(const Vec3& v) {
    return {v.x, 0.0f, v.z};
}

bool Visible(const std::string& name) {
    return static_cast<bool>(engine::GameObject::Find(name));
}

}  // namespace

Pilot::Pilot(std::map<std::string, Route> routes, PilotSettings settings)
    : routes_(std::move(routes)), settings_(settings) {}

void Pilot::Emit(engine::ScriptedInput& script, ScriptVerb verb, glm::vec2 at, const std::string& name) {
    engine::ScriptEvent e;
    // Script times are whole microseconds; this frame's time rounded down is still due now.
    e.timeNs = engine::Time::realtimeNs() / 1000 * 1000;
    e.verb = verb;
    e.position = at;
    e.name = name;
    script.Append(e);
    events_.push_back(std::move(e));
}

void Pilot::Fail(const std::string& why) {
    report_.failure = why;
    stage_ = Stage::Done;
    report_.lastFrame = frame_;
    done_ = true;
}

bool Pilot::BuildWorldRoute(bool counted) {
    route_.clear();
    progress_ = 0;
    lastBall_.reset();
    auto manager = game::GameManager::Instance();
    if (!manager || !manager->currentLevel) return false;
    engine::GameObject& level = manager->currentLevel->gameObject();
    if (counted) report_.courses.push_back(level.name);
    auto add = [&](const std::vector<RoutePoint>& points, const engine::Transform& frame) {
        for (const RoutePoint& p : points)
            route_.push_back({frame.TransformPoint(p.p), p.speed, p.jump, p.finish,
                              p.mover.empty() ? nullptr : frame.Find(p.mover)});
    };
    if (manager->GetGameType() == game::GameType::portal) {
        // A mini map: its root is named like a designed level, so it is found by its path.
        std::string path = manager->nameMiniMaplLevel;
        char number[16];
        std::snprintf(number, sizeof number, "%03d", manager->IdsRnd() + 1);
        if (const size_t hole = path.find("{0}"); hole != std::string::npos) path.replace(hole, 3, number);
        report_.miniMaps.push_back(path);
        if (auto it = routes_.find(path); it != routes_.end()) add(it->second.points, level.transform());
    } else if (auto it = routes_.find(level.name); it != routes_.end()) {
        const bool entry = settings_.takeEntry && !entered_ && !it->second.entry.empty();
        add(entry ? it->second.entry : it->second.points, level.transform());
    } else {
        // A composed level: its pieces, in course order, each with its own route.
        for (int i = 0; i < level.transform().childCount(); ++i) {
            engine::Transform& piece = level.transform().GetChild(i);
            if (auto r = routes_.find(piece.gameObject().name); r != routes_.end())
                add(r->second.points, piece);
        }
    }
    routeAlong_.assign(route_.size(), 0.0f);
    for (size_t k = 1; k < route_.size(); ++k)
        routeAlong_[k] = routeAlong_[k - 1] + Horizontal(route_[k].p - route_[k - 1].p);
    return route_.size() >= 2;
}

std::pair<float, float> Pilot::Along(const Vec3& p) const {
    float best = 1e30f, along = 0.0f;
    for (size_t k = 0; k + 1 < route_.size(); ++k) {
        const Vec3 a = route_[k].p, ab = Flat(route_[k + 1].p - a);
        const float len2 = std::max(engine::math::Dot(ab, ab), 1e-6f);
        const float t = std::clamp(engine::math::Dot(Flat(p - a), ab) / len2, 0.0f, 1.0f);
        const float d = Horizontal(p - (a + ab * t));
        if (d < best) {
            best = d;
            along = routeAlong_[k] + t * std::sqrt(len2);
        }
    }
    return {along, best};
}

std::optional<Vec3> Pilot::NextBanana(const Vec3& ball) const {
    // How far ahead along the route a banana draws the ball to it.
    constexpr float kReach = 10.0f;
    auto manager = game::GameManager::Instance();
    if (!manager || !manager->currentLevel) return std::nullopt;
    const engine::Transform& level = manager->currentLevel->gameObject().transform();
    const float here = Along(ball).first;
    std::optional<Vec3> best;
    float bestAhead = kReach;
    // A banana taken flies off into the ball: only those still below the map are left.
    for (int i = 0; i < level.childCount(); ++i) {
        const engine::Transform& t = level.GetChild(i);
        if (!t.gameObject().CompareTag("banana") || !t.gameObject().activeInHierarchy()) continue;
        const Vec3 at = t.position();
        const float ahead = Along(at).first - here;
        if (ahead > 0.3f && ahead < bestAhead) {
            bestAhead = ahead;
            best = at;
        }
    }
    return best;
}

bool Pilot::MoverThere(size_t k) const {
    const engine::Transform* m = route_[k].mover;
    if (!m || k + 1 >= route_.size()) return true;
    // The platform's top (its origin is the centre of its top face, its scale its size) under the
    // middle of the stretch, with a margin of a ball's width.
    const Vec3 middle = (route_[k].p + route_[k + 1].p) * 0.5f;
    const Vec3 local = m->InverseTransformPoint(middle);
    return std::abs(local.x) < 0.5f - 1.0f / std::max(m->lossyScale().x, 1.0f) &&
           std::abs(local.z) < 0.5f + 0.5f / std::max(m->lossyScale().z, 1.0f);
}

glm::vec2 Pilot::ScreenDirection(const Vec3& want) const {
    auto ball = game::BallBehaviour::GetInstance();
    auto rig = game::OrbitCamera::GetInstance();
    const float yaw = rig ? glm::radians(rig->currentAngleHorizontal) : 0.0f;
    const Vec3 fwd(std::sin(yaw), 0.0f, std::cos(yaw)), right(std::cos(yaw), 0.0f, -std::sin(yaw));
    glm::vec2 s(engine::math::Dot(want, right), engine::math::Dot(want, fwd));
    if (glm::length(s) < 1e-6f) return {0.0f, 1.0f};
    s = glm::normalize(s);
    // The camera's perspective (and, near rest, its view direction) bends the mapping: correct
    // the guess by the angle it misses by, through the steering's own mapping.
    const float wantAngle = std::atan2(want.z, want.x);
    for (int i = 0; i < 4 && ball; ++i) {
        const Vec3 d = Flat(ball->getDirectionForTouchOffset(Vec3(s.x * 100.0f, s.y * 100.0f, 0.0f)));
        if (Horizontal(d) < 1e-5f) break;
        float miss = wantAngle - std::atan2(d.z, d.x);
        while (miss > glm::pi<float>()) miss -= glm::two_pi<float>();
        while (miss < -glm::pi<float>()) miss += glm::two_pi<float>();
        if (std::abs(miss) < 1e-3f) break;
        const float c = std::cos(miss), sn = std::sin(miss);
        s = glm::vec2(s.x * c - s.y * sn, s.x * sn + s.y * c);
    }
    return s;
}

void Pilot::Frame(engine::ScriptedInput& script) {
    ++frame_;
    if (done_) return;
    const int inStage = frame_ - stageFrame_;
    auto setStage = [&](Stage s) {
        stage_ = s;
        stageFrame_ = frame_;
    };
    switch (stage_) {
        case Stage::Launch:
            if (settings_.mode != Mode::Normal) return LaunchMode(script);
            if (settings_.takeEntry && !settings_.road.empty()) {
                // The whole road at once: the script delivers each event on its own frame.
                for (const engine::ScriptEvent& e : settings_.road) {
                    script.Append(e);
                    events_.push_back(e);
                }
                return setStage(Stage::Road);
            }
            // The home screen is open, the curtain gone and the chain waiting: Play.
            if (Visible("BtnPlay") && !Visible("Loading") &&
                game::Game::gameState() == game::GameState::ReadyToStart &&
                game::Globals::appState() == game::AppState::menu) {
                if (inStage < kFps / 2) return;  // half a second on the home screen, as a player
                Emit(script, ScriptVerb::Tap, {}, "BtnPlay");
                report_.playFrames.push_back(frame_);
                setStage(Stage::WaitRelease);
            } else {
                stageFrame_ = frame_;
            }
            return;
        case Stage::WaitRelease: {
            auto ball = game::BallBehaviour::GetInstance();
            if (ball && ball->isActive && ball->processTouch &&
                game::Globals::appState() == game::AppState::game) {
                if (!BuildWorldRoute()) return Fail("no route for the current level");
                fingerDown_ = false;
                stoppedFrames_ = 0;
                setStage(Stage::Steer);
                Steer(script);
            } else if (inStage > 10 * kFps) {
                Fail("the ball was not released after Play");
            }
            return;
        }
        case Stage::Steer:
            if (Visible("Loading")) {
                // A portal took the ball: the loading overlay covers the mode switch. The finger
                // is lifted where it is and play is awaited on the other side.
                if (fingerDown_) {
                    Emit(script, ScriptVerb::Up, finger_);
                    fingerDown_ = false;
                }
                report_.switchFrames.push_back(frame_);
                entered_ = true;
                setStage(Stage::Switch);
                return;
            }
            if (game::Globals::appState() == game::AppState::menu) {
                report_.finishFrames.push_back(frame_ - 1);
                report_.coinBeforeFinish = lastCoin_;
                ++finishedCourses_;
                // The finger is lifted where it is, so the lift pushes nothing.
                if (fingerDown_) {
                    Emit(script, ScriptVerb::Up, finger_);
                    fingerDown_ = false;
                }
                const bool last = finishedCourses_ >= settings_.courses;
                setStage(last && !settings_.continueAfterLast ? Stage::Finished : Stage::Continue);
                return;
            }
            if (auto manager = game::GameManager::Instance()) lastCoin_ = manager->coin;
            if ((frame_ - report_.playFrames.back()) > settings_.limitSeconds * kFps) {
                auto ball = game::BallBehaviour::GetInstance();
                char where[160];
                const Vec3 at = ball ? ball->transform().position() : Vec3(0.0f);
                std::snprintf(
                    where, sizeof where,
                    "no finish within %.0f s: the ball at (%.1f, %.1f, %.1f), route point %zu of %zu",
                    settings_.limitSeconds, at.x, at.y, at.z, progress_ + 1, route_.size());
                return Fail(where);
            }
            Steer(script);
            return;
        case Stage::Road:
            // The road plays itself: Play, then the swipes into the entry.
            if (report_.playFrames.empty() && game::Globals::appState() == game::AppState::game) {
                report_.playFrames.push_back(frame_);
                if (auto manager = game::GameManager::Instance(); manager && manager->currentLevel)
                    report_.courses.push_back(manager->currentLevel->gameObject().name);
            }
            // (The start-up's curtain, of the same name, has gone by the time play starts.)
            if (!report_.playFrames.empty() && Visible("Loading")) {
                report_.switchFrames.push_back(frame_);
                entered_ = true;
                fingerDown_ = false;
                setStage(Stage::Switch);
            } else if (inStage > settings_.limitSeconds * kFps) {
                Fail("the road did not reach the mini-map entry");
            }
            return;
        case Stage::Switch: {
            if (settings_.framesAfterEntry >= 0 && inStage >= settings_.framesAfterEntry) {
                report_.finished = true;
                report_.lastFrame = frame_;
                stage_ = Stage::Done;
                done_ = true;
                return;
            }
            auto ball = game::BallBehaviour::GetInstance();
            if (!Visible("Loading") && game::Globals::appState() == game::AppState::game && ball &&
                ball->isActive && ball->processTouch) {
                if (!BuildWorldRoute(false)) return Fail("no route past the portal");
                searchAll_ = true;
                stoppedFrames_ = 0;
                setStage(Stage::Steer);
                Steer(script);
            } else if (inStage > 10 * kFps) {
                Fail("play did not start again after the portal");
            }
            return;
        }
        case Stage::Continue:
            if (Visible("BtnContinue")) {
                if (inStage < kFps) return;
                Emit(script, ScriptVerb::Tap, {}, "BtnContinue");
                setStage(finishedCourses_ >= settings_.courses ? Stage::Finished : Stage::Launch);
            } else if (inStage > 10 * kFps) {
                Fail("no Continue after the finish");
            }
            return;
        case Stage::Finished:
            if (settings_.continueAfterLast && !Visible("BtnPlay")) {
                stageFrame_ = frame_;
                if (inStage > 10 * kFps) Fail("no home screen after the last Continue");
                return;
            }
            if (inStage >= settings_.framesAfterFinish) {
                report_.finished = true;
                report_.lastFrame = frame_;
                stage_ = Stage::Done;
                done_ = true;
            }
            return;
        case Stage::Done:
            return;
    }
}

void Pilot::LaunchMode(engine::ScriptedInput& script) {
    // The mode's button at the moment the seed search taps it, so that this run draws its map.
    if (engine::Time::realtimeNs() < static_cast<int64_t>(kModeTapSeconds * 1e9)) return;
    if (!Visible(ModeButton(settings_.mode)) || Visible("Loading") ||
        game::Globals::appState() != game::AppState::menu)
        return Fail(std::string("the home screen is not open for ") + ModeButton(settings_.mode));
    Emit(script, ScriptVerb::Tap, {}, ModeButton(settings_.mode));
    report_.playFrames.push_back(frame_);
    stage_ = Stage::WaitRelease;
    stageFrame_ = frame_;
}

void Pilot::Steer(engine::ScriptedInput& script) {
    auto ball = game::BallBehaviour::GetInstance();
    if (!ball) return;
    const Vec3 at = ball->transform().position();
    // A ball stopped in play for a second has run out of lives (the refill dialog waits); outside
    // the normal levels a death spends no life and the ball comes back after a second.
    if (!ball->isActive) {
        auto manager = game::GameManager::Instance();
        const bool normal = !manager || manager->GetGameType() == game::GameType::normal;
        if (++stoppedFrames_ > (normal ? 1 : 3) * kFps) {
            char where[160];
            const Vec3 fell = lastBall_.value_or(at);
            std::snprintf(where, sizeof where,
                          "out of lives: the ball died at (%.1f, %.1f, %.1f) after route point %zu of %zu",
                          fell.x, fell.y, fell.z, progress_ + 1, route_.size());
            Fail(where);
        }
        return;
    }
    stoppedFrames_ = 0;

    // Where along the route the ball is: the nearest segment a little behind or ahead of the last
    // one; after a jump in position (a respawn) the nearest of all.
    const bool respawned = lastBall_ && glm::distance(*lastBall_, at) > 3.0f;
    if (respawned) ++report_.deaths;
    lastBall_ = at;
    const bool anywhere = respawned || searchAll_;
    searchAll_ = false;
    size_t from = anywhere ? 0 : (progress_ > 0 ? progress_ - 1 : 0);
    size_t to = anywhere ? route_.size() - 1 : std::min(route_.size() - 1, progress_ + 4);
    float best = 1e30f, bestT = 0.0f;
    size_t bestK = progress_;
    for (size_t k = from; k < to; ++k) {
        const Vec3 a = route_[k].p, b = route_[k + 1].p;
        const Vec3 ab = Flat(b - a);
        const float len2 = std::max(engine::math::Dot(ab, ab), 1e-6f);
        const float t = std::clamp(engine::math::Dot(Flat(at - a), ab) / len2, 0.0f, 1.0f);
        const Vec3 q = a + (b - a) * t;
        const float d = Horizontal(at - q) + 0.5f * std::abs(at.y - 0.5f - q.y);
        if (d < best) {
            best = d;
            bestK = k;
            bestT = t;
        }
    }
    progress_ = bestK;

    // The point to aim at, a little ahead along the route, and the speed to hold, planned over
    // the next points so the ball is up to speed at a jump and slow enough at a turn.
    const float speedNow = Horizontal(ball->velocity);
    const float ahead = std::clamp(0.45f * speedNow, 2.5f, 7.0f);
    const Vec3 a0 = route_[bestK].p, b0 = route_[bestK + 1].p;
    float remain = Horizontal(b0 - a0) * (1.0f - bestT);
    Vec3 aim = a0 + (b0 - a0) * bestT;
    {
        float left = ahead;
        size_t k = bestK;
        Vec3 from3 = aim;
        while (true) {
            const Vec3 to3 = route_[k + 1].p;
            const float seg = Horizontal(to3 - from3);
            if (seg >= left || k + 2 >= route_.size()) {
                aim = seg > 1e-5f ? from3 + (to3 - from3) * std::min(1.0f, left / seg) : to3;
                break;
            }
            left -= seg;
            from3 = to3;
            ++k;
        }
    }
    float want = route_[bestK].speed;
    if (route_[bestK].jump) want = std::max(want, route_[bestK].speed);
    {
        float dist = remain;
        for (size_t j = bestK + 1; j < route_.size() && dist < 60.0f; ++j) {
            const float sj = route_[j].speed;
            if (sj > want)
                want = std::max(want, std::sqrt(std::max(0.0f, sj * sj - 2.0f * kAccelerate * dist)));
            if (sj < want) want = std::min(want, std::sqrt(sj * sj + 2.0f * kBrake * dist));
            if (j + 1 < route_.size()) dist += Horizontal(route_[j + 1].p - route_[j].p);
        }
    }
    // A moving platform that should carry the ball over a gap ahead and is not there yet: stop
    // before the gap and wait for it, as a player would.
    {
        float dist = remain;
        for (size_t j = bestK + 1; j + 1 < route_.size() && dist < 30.0f; ++j) {
            if (!MoverThere(j)) {
                want = std::min(want, std::sqrt(2.0f * kBrake * std::max(0.0f, dist - 1.5f)));
                break;
            }
            dist += Horizontal(route_[j + 1].p - route_[j].p);
        }
    }
    if (settings_.mode == Mode::Banana)
        if (const auto banana = NextBanana(at)) aim = *banana;
    Vec3 dir = Flat(aim - at);
    if (Horizontal(dir) < 1e-4f) dir = Flat(b0 - a0);
    dir = engine::math::Normalize(dir);
    const Vec3 missing = dir * want - Flat(ball->velocity);
    const float miss = Horizontal(missing);

    if (miss < 0.25f) return;  // a finger held still pushes nothing
    const float mult = std::max(ball->screenTouchMultiplier, 1e-3f);
    const float pixels = std::clamp(kPixelsPerSpeed * miss / mult, kMinPixels, kMaxPixels);
    const glm::vec2 screenDir = ScreenDirection(engine::math::Normalize(missing));
    const int w = engine::Screen::width(), h = engine::Screen::height();
    auto inside = [&](glm::ivec2 p) {
        return p.x >= kMarginX && p.x <= w - kMarginX && p.y >= kMarginBottom && p.y <= h - kMarginTop;
    };
    if (!fingerDown_) {
        // Down at the edge the movement starts from, with the whole screen ahead of it.
        const glm::vec2 centre(w / 2.0f, (kMarginBottom + h - kMarginTop) / 2.0f);
        glm::vec2 start =
            centre - screenDir * 0.45f * static_cast<float>(std::min(w, h - kMarginTop - kMarginBottom));
        finger_ = glm::ivec2(glm::round(start));
        finger_.x = std::clamp(finger_.x, kMarginX, w - kMarginX);
        finger_.y = std::clamp(finger_.y, kMarginBottom, h - kMarginTop);
        Emit(script, ScriptVerb::Down, finger_);
        fingerDown_ = true;
        return;
    }
    const glm::ivec2 next = finger_ + glm::ivec2(glm::round(screenDir * pixels));
    if (next == finger_) return;
    if (!inside(next)) {
        Emit(script, ScriptVerb::Up, finger_);
        fingerDown_ = false;
        return;
    }
    finger_ = next;
    Emit(script, ScriptVerb::Move, finger_);
}

}  // namespace autopilot
