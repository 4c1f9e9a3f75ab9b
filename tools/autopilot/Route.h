#pragma once
// The routes the course generator writes beside every course (tools/coursegen/routes): points on
// the course's surface in the course's own frame, each with the speed to hold from there on and
// what lies ahead of it (a jump, a mover, the finish).
#include <map>
#include <string>
#include <vector>

#include "engine/math/Types.h"

namespace autopilot {

struct RoutePoint {
    engine::math::Vec3 p{0.0f};
    float speed = 10.0f;
    bool jump = false;
    bool finish = false;
    // The moving platform (a child of the course's root, by name) that carries the ball from this
    // point to the next; the pilot waits before it until it is there.
    std::string mover;
};

struct Route {
    std::string course;  // resource path
    std::string root;    // the template's root name, as its instances are named
    std::vector<RoutePoint> points;
    // On a level with a mini-map entry: the road from the start through the entry.
    std::vector<RoutePoint> entry;
};

// Every route file below `dir`, by root name, and also by resource path; the mini maps, whose
// roots are named like the designed levels' ("001_v01"), by resource path only. Throws
// std::runtime_error naming a bad file.
std::map<std::string, Route> LoadRoutes(const std::string& dir);

}  // namespace autopilot
