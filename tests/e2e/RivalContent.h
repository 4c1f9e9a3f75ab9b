#pragma once
// Content for the runs that pass through a race or a banana run without looking at the rivals'
// way: the game's own, with a made-up recording at every path the scene lists for the rivals (a
// lane each, rising from near the course origin and on ahead well above the course, so they take
// no pickup the run counts on), so every drawn map fields its rivals whatever packaged recordings
// there are.
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "E2eFixture.h"
#include "tests/support/ContentFolder.h"
#include "tests/support/RivalRecordings.h"

namespace e2e {

inline std::unique_ptr<testing_support::ContentFolder> WithRivalRecordings(const fs::path& dir) {
    auto folder = std::make_unique<testing_support::ContentFolder>(dir, std::map<std::string, std::string>{});
    const nlohmann::json scene = nlohmann::json::parse(Slurp(folder->root() / "Scenes" / "Game.json"));
    for (const auto& object : scene["objects"])
        for (const auto& component : object.value("components", nlohmann::json::array())) {
            if (component["type"] != "RacingControl" && component["type"] != "BananaModeMananger") continue;
            for (const auto& map : component["fields"]["listMaps"]) {
                float lane = -2.0f;
                for (const auto& path : map["data"]) {
                    const glm::vec3 from(lane, 0.5f, 4.5f), above = from + glm::vec3(0, 6, 4);
                    testing_support::WriteRecording(
                        folder->root(), path.get<std::string>(),
                        testing_support::PathRecording({from, above, above + glm::vec3(0, 0, 60)}, 1500));
                    lane += 1.0f;
                }
            }
        }
    return folder;
}

}  // namespace e2e
