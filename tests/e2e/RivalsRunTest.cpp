// The race and banana rivals as a player meets them: the mode entered from the home screen, the
// rivals replaying recordings this test writes for the map the run draws (read from a first,
// short run), sampled through the dump at a few times: standing at the start, replaying pose by
// pose with the boards labelled by rank, a rival at the finish point once its frames ran out, and
// gone with their skins back in the pool after the player quits. In the banana mode the rivals
// carry names and take the bananas they roll through, which the player's count never sees.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GameRun.h"
#include "tests/support/RivalRecordings.h"

using e2e::Child;
using e2e::Fields;
using e2e::Json;
using e2e::Object;

namespace {

glm::vec3 V(const Json& j) {
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

// One written recording: the polyline and the steps along it.
struct Track {
    std::vector<glm::vec3> points;
    int frames = 0;
};

// The rival roots of the dump, in creation order.
std::vector<const Json*> Rivals(const Json& dump) {
    std::vector<const Json*> out;
    for (int n = 0;; ++n) {
        const Json* r = e2e::Root(dump, "RivalBall", n);
        if (!r) return out;
        out.push_back(r);
    }
}

const Json& Ball(const Json& rival) {
    return *Child(rival, "Ball");
}

const Json& Custom(const Json& rival) {
    return *Fields(Ball(rival), "BallBehaviourCustom");
}

std::string Board(const Json& rival) {
    return (*Fields(*Child(*Child(rival, "Board"), "Label"), "TextMesh"))["text"];
}

std::string PlayerBoard(const Json& dump) {
    return (*Fields(dump, "BallGiroBoard/Label", "TextMesh"))["text"];
}

}  // namespace

class RivalsRun : public e2e::GameRunTest {
  protected:
    void SetUp() override {
        GameRunTest::SetUp();
        folder_ = std::make_unique<testing_support::ContentFolder>(dir_ / "content",
                                                                   std::map<std::string, std::string>{});
        content_ = folder_->root();
    }

    // The first course's swipes, without its Play, moved `by` seconds later, up to `until`.
    static std::string Swipes(double by, double until) {
        std::stringstream in(e2e::Later(Script("tests/e2e/course.txt"), by));
        std::string kept;
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line[0] != '#' && line.find(" tap ") == std::string::npos &&
                std::stod(line) < until)
                kept += line + "\n";
        return kept;
    }

    // A short run into the mode: what it draws is what the longer runs draw (same seed, same
    // script up to there). Returns its dump.
    Json Probe(const std::string& button) {
        const e2e::GameRun r = Play("0.50 tap " + button + "\n", 1.2, "probe");
        EXPECT_EQ(r.code, 0) << r.output;
        return r.dump;
    }
    // The recordings the scene lists for the drawn map, by their resource path.
    static std::vector<std::string> Listed(const Json& dump, const std::string& manager) {
        const Json& f = *Fields(dump, manager, manager);
        std::vector<std::string> out;
        for (const Json& p : f["listMaps"][f["indexMap"].get<size_t>()]["data"]) out.push_back(p);
        return out;
    }
    static const Json& Level(const Json& dump) {
        return *Object(dump, (*Fields(dump, "GameManager", "GameManager"))["currentLevel"]);
    }
    static glm::vec3 Anchor(const Json& dump, const char* field) {
        return V((*Object(dump, (*Fields(Level(dump), "LevelMapControl"))[field]))["position"]);
    }
    void Write(const std::string& path, const Track& t) {
        testing_support::WriteRecording(content_, path, testing_support::PathRecording(t.points, t.frames));
        // Rivals show the last part of the path as their recording's name.
        tracks_[path.substr(path.rfind('/') + 1)] = t;
    }
    const Track& TrackOf(const Json& rival) { return tracks_.at(Custom(rival)["txtData"]); }

    std::unique_ptr<testing_support::ContentFolder> folder_;
    std::map<std::string, Track> tracks_;
};

TEST_F(RivalsRun, FiveRivalsRaceTheirRecordingsRankedByDistanceAndLeaveWithTheMode) {
    const Json probe = Probe("BtnRace");
    const std::vector<std::string> listed = Listed(probe, "RacingControl");
    ASSERT_GE(listed.size(), 5u);
    const glm::vec3 start = Anchor(probe, "posStart") + glm::vec3(0, 0.5f, 0);
    const glm::vec3 gate = V((*e2e::Root(probe, "Gate", 1))["position"]);
    const glm::vec3 finish = [&] {
        const Json& end = *Object(probe, (*Fields(Level(probe), "LevelMapControl"))["posEnd"]);
        const glm::quat q(end["rotation"][3], end["rotation"][0], end["rotation"][1], end["rotation"][2]);
        return V(end["position"]) + q * glm::vec3(0, 0, 4.5f) + q * glm::vec3(0, 0.5f, 0);
    }();
    // Lanes side by side towards the gate; the first recording is short and ends early.
    const glm::vec3 ahead = glm::normalize(gate - start);
    const glm::vec3 side = glm::normalize(glm::cross(glm::vec3(0, 1, 0), ahead));
    for (size_t k = 0; k < listed.size(); ++k) {
        const glm::vec3 lane = side * (static_cast<float>(k) - 2.0f) * 0.8f;
        Write(listed[k], {{start, start + lane + ahead * 3.0f, gate + lane},
                          k == 0 ? 150 : 700 + 100 * static_cast<int>(k)});
    }
    const std::string script = "0.50 tap BtnRace\n" + Swipes(3.6, 8.3) + "8.50 tap BtnQuit\n";

    // Behind the curtain: five rivals at the start on five different recordings, the player last.
    const e2e::GameRun setUp = Play(script, 1.2, "setup");
    ASSERT_EQ(setUp.code, 0) << setUp.output;
    std::vector<const Json*> rivals = Rivals(setUp.dump);
    ASSERT_EQ(rivals.size(), 5u);
    std::set<std::string> drawn;
    for (const Json* r : rivals) {
        drawn.insert(Custom(*r)["txtData"].get<std::string>());
        EXPECT_LT(glm::length(V(Ball(*r)["position"]) - start), 1e-3f);
        EXPECT_EQ(Custom(*r)["isPlaying"], false);
        EXPECT_EQ(Board(*r), "");
    }
    EXPECT_EQ(drawn.size(), 5u);
    EXPECT_EQ(PlayerBoard(setUp.dump), "6th");
    EXPECT_NE(setUp.output.find("race: 5 rivals at the start"), std::string::npos);

    std::vector<std::string> skins;  // what the rivals wear at the last sample
    // In the race: every rival on its recording's pose for the steps it has played, the ranking
    // by distance to the gate, each board showing its rank.
    for (const double at : {6.0, 8.2}) {
        SCOPED_TRACE(at);
        const e2e::GameRun r = Play(script, at, "race" + std::to_string(static_cast<int>(at * 10)));
        ASSERT_EQ(r.code, 0) << r.output;
        const Json& racing = *Fields(r.dump, "RacingControl", "RacingControl");
        rivals = Rivals(r.dump);
        ASSERT_EQ(rivals.size(), 5u);
        EXPECT_GT(racing["maxDistance"].get<float>(), 0);
        std::vector<glm::vec3> where;
        skins.clear();
        for (const Json* rival : rivals) {
            const Json& visual = *Fields(*Child(*rival, "Visual"), "BallGyroCustom");
            for (const char* part : {"objBody", "objCore", "objTire"}) {
                const std::string path = visual[part];
                skins.push_back(path.substr(path.rfind('/') + 1));
            }
            const Json& c = Custom(*rival);
            const Track& t = TrackOf(*rival);
            const int played = c["recordFrame"];
            ASSERT_GT(played, 0);
            const glm::vec3 at_ = V(Ball(*rival)["position"]);
            where.push_back(at_);
            if (played < t.frames) {
                EXPECT_LT(glm::length(at_ - testing_support::PointAlong(t.points, played - 1, t.frames)),
                          1e-3f);
            } else {
                EXPECT_EQ(c["isPlaying"], false);
                EXPECT_LT(glm::length(at_ - finish), 1e-3f) << "out of frames: at the finish point";
            }
        }
        where.push_back(V((*Object(r.dump, "TheBall"))["position"]));
        const Json& ranking = racing["listBalls"];
        ASSERT_EQ(ranking.size(), 6u);
        for (size_t k = 0; k < ranking.size(); ++k) {
            const Json& e = ranking[k];
            const int index = e["index"];
            const size_t slot = index < 0 ? 5 : static_cast<size_t>(index);
            if (!e["isFinish"].get<bool>()) {
                EXPECT_NEAR(e["distance"].get<float>(), glm::length(where[slot] - gate), 1e-3f);
                if (k > 0 && !ranking[k - 1]["isFinish"].get<bool>()) {
                    EXPECT_LE(ranking[k - 1]["distance"].get<float>(), e["distance"].get<float>());
                }
                if (index >= 0) {
                    EXPECT_EQ(Board(*rivals[slot]), racing["stringIndex"][k]);
                }
            }
            if (index == -1) {
                EXPECT_EQ(racing["posRacing"], static_cast<int>(k));
                EXPECT_EQ(PlayerBoard(r.dump), racing["stringIndex"][k]);
            }
        }
        if (at > 8) {
            // The short recording's rival stopped first and leads.
            EXPECT_EQ(Custom(*rivals[static_cast<size_t>(ranking[0]["index"].get<int>())])["txtData"],
                      listed[0].substr(listed[0].rfind('/') + 1));
            EXPECT_EQ(ranking[0]["isFinish"], true);
        }
        // The race display: a slider per ball, the player's last.
        const Json& sliders = *Object(r.dump, "Canvas/Ingame/Gameplay/RaceSliders");
        EXPECT_EQ(sliders["activeSelf"], true);
        const float whole = racing["maxDistance"];
        for (const Json& e : racing["listBalls_2"]) {
            const int index = e["index"];
            const std::string slider = "Slider" + std::to_string(index < 0 ? 5 : index);
            const float value = (*Fields(*Child(sliders, slider), "Slider"))["value"];
            EXPECT_NEAR(value, std::clamp((whole - e["distance"].get<float>()) / whole, 0.0f, 1.0f), 1e-4f)
                << slider;
        }
    }

    // Quit: back on the normal chain the rivals are gone and their skins are back in the pool.
    const e2e::GameRun back = Play(script, 9.6, "back");
    ASSERT_EQ(back.code, 0) << back.output;
    EXPECT_EQ((*Fields(back.dump, "GameManager", "GameManager"))["gameType"], "normal");
    EXPECT_TRUE(Rivals(back.dump).empty());
    const Json& racing = *Fields(back.dump, "RacingControl", "RacingControl");
    EXPECT_TRUE(racing["racingballs"].empty());
    EXPECT_TRUE(racing["ballBehaviourCustoms"].empty());
    EXPECT_TRUE(racing["listBalls"].empty());
    EXPECT_EQ(racing["listBalls_2"].size(), 6u);
    EXPECT_EQ(racing["posStringRacing"], "");
    for (const std::string& part : skins) {
        const Json* p = e2e::Root(back.dump, part, 0);
        ASSERT_NE(p, nullptr) << part << " kept, detached";
        EXPECT_EQ((*p)["activeSelf"], false) << part;
    }
    EXPECT_NE(back.output.find("the rivals are gone"), std::string::npos);
}

TEST_F(RivalsRun, BananaRivalsCarryNamesAndTakeTheBananasTheyRollThroughForThemselves) {
    const Json probe = Probe("BtnBanana");
    const std::vector<std::string> listed = Listed(probe, "BananaModeMananger");
    ASSERT_GE(listed.size(), 5u);
    const glm::vec3 start = Anchor(probe, "posStart") + glm::vec3(0, 0.5f, 0);
    // The map's bananas, nearest to the start first.
    std::vector<std::pair<std::string, glm::vec3>> bananas;
    const std::string level = (*Fields(probe, "GameManager", "GameManager"))["currentLevel"];
    const std::function<void(const Json&, const std::string&)> walk = [&](const Json& o,
                                                                          const std::string& path) {
        if (o["tag"] == "banana") bananas.emplace_back(path, V(o["position"]));
        for (const Json& c : o["children"]) walk(c, path + "/" + c["name"].get<std::string>());
    };
    walk(Level(probe), level);
    ASSERT_GE(bananas.size(), 4u);
    std::sort(bananas.begin(), bananas.end(), [&](const auto& a, const auto& b) {
        return glm::length(a.second - start) < glm::length(b.second - start);
    });
    // Three rivals rise above the course, cross to a banana each and come down through it; the
    // other two rise and stay up.
    const glm::vec3 up(0, 5, 0);
    for (size_t k = 0; k < listed.size(); ++k) {
        if (k < 3) {
            const glm::vec3 b = bananas[k].second + glm::vec3(0, 0.5f, 0);
            Write(listed[k], {{start, start + up, b + up, b}, 200});
        } else {
            Write(listed[k], {{start, start + up}, 100});
        }
    }
    const std::string script = "0.50 tap BtnBanana\n";

    const e2e::GameRun setUp = Play(script, 1.2, "setup");
    ASSERT_EQ(setUp.code, 0) << setUp.output;
    std::vector<std::string> names;
    for (const Json* r : Rivals(setUp.dump)) names.push_back(Board(*r));
    ASSERT_EQ(names.size(), 5u);
    for (const std::string& name : names) EXPECT_THAT(name, testing::MatchesRegex("[A-Z][^ ]+ [A-Z][^ ]+"));

    const e2e::GameRun r = Play(script, 9.5, "bananas");
    ASSERT_EQ(r.code, 0) << r.output;
    const std::vector<const Json*> rivals = Rivals(r.dump);
    ASSERT_EQ(rivals.size(), 5u);
    for (size_t k = 0; k < rivals.size(); ++k) {
        EXPECT_EQ(Board(*rivals[k]), names[k]) << "the name stays; nothing ranks a banana rival";
        const Json& c = Custom(*rivals[k]);
        EXPECT_EQ(c["recordFrame"], TrackOf(*rivals[k]).frames);
        EXPECT_EQ(c["isPlaying"], false) << "stopped where its recording ended";
    }
    for (size_t k = 0; k < bananas.size(); ++k)
        EXPECT_EQ(Object(r.dump, bananas[k].first) == nullptr, k < 3) << bananas[k].first;
    EXPECT_EQ((*Fields(r.dump, "GameManager", "GameManager"))["countBanana"], 0) << "the player took none";
}
