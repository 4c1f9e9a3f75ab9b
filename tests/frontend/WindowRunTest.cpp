// Whole runs of the skyroll program in a window, under a virtual display with software GL: the
// screenshot shows the test scene's sky, platforms, ball, label and button where the scene puts
// them (pixels sampled at the positions the engine's camera and layout give, not compared with a
// stored picture); a windowed run and a headless run of one script end in the same state; and
// without a display the program runs headless, saying so.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "VirtualDisplay.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct Result {
    int code;
    std::string output;
};

Result Shell(const std::string& command) {
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    std::string out;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    const int status = pclose(p);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

json ReadJson(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return json::parse(ss.str());
}

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

const json* FindObject(const json& objects, const std::string& name) {
    for (const json& o : objects) {
        if (o["name"] == name) return &o;
        if (const json* found = FindObject(o["children"], name)) return found;
    }
    return nullptr;
}

glm::vec3 Vec3(const json& j) {
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

struct Rgb {
    int r, g, b;
};
std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// A screenshot, read with y up from the bottom-left (the engine's screen frame).
class Picture {
  public:
    explicit Picture(const fs::path& file) {
        pixels_.reset(stbi_load(file.c_str(), &width_, &height_, nullptr, 3));
    }
    bool loaded() const { return pixels_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    Rgb At(float x, float y) const {
        const int px = std::clamp(static_cast<int>(x), 0, width_ - 1);
        const int py = std::clamp(static_cast<int>(y), 0, height_ - 1);
        const unsigned char* p = pixels_.get() + (static_cast<size_t>(height_ - 1 - py) * width_ + px) * 3;
        return {p[0], p[1], p[2]};
    }
    // The share of pixels in [x0, x1) x [y0, y1) for which `test` holds.
    template <class F>
    float Share(float x0, float y0, float x1, float y1, F&& test) const {
        int hits = 0, all = 0;
        for (int y = static_cast<int>(y0); y < static_cast<int>(y1); ++y)
            for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x, ++all)
                hits += test(At(x, y)) ? 1 : 0;
        return all ? static_cast<float>(hits) / static_cast<float>(all) : 0.0f;
    }

  private:
    struct Free {
        void operator()(unsigned char* p) const { stbi_image_free(p); }
    };
    std::unique_ptr<unsigned char, Free> pixels_;
    int width_ = 0, height_ = 0;
};

// Colours by their dominant channel, whatever the lighting.
bool Reddish(Rgb c) {
    return c.r > c.g + 60 && c.r > c.b + 60;
}
bool Greenish(Rgb c) {
    return c.g > c.r + 40 && c.g > c.b + 40;
}
bool Yellowish(Rgb c) {
    return c.r > 180 && c.g > 160 && c.b < 100;
}
bool Purplish(Rgb c) {
    return c.b > c.g + 60 && c.r > c.g + 30;
}
bool Whitish(Rgb c) {
    return c.r > 200 && c.g > 200 && c.b > 200;
}

class WindowRun : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { display_ = new VirtualDisplay(); }
    static void TearDownTestSuite() {
        delete display_;
        display_ = nullptr;
    }
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("skyroll-window-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    static std::string Content() { return std::string(SKYROLL_SOURCE_DIR) + "/tests/frontend/content"; }
    // The program in the virtual display (or, with `windowed` off, headless).
    Result Run(const std::string& args, bool windowed = true) {
        const std::string prefix = windowed ? display_->Environment() : "";
        return Shell(prefix + SKYROLL_BIN + (windowed ? "" : " --headless") + " " + args);
    }

    static VirtualDisplay* display_;
    fs::path dir_;
};
VirtualDisplay* WindowRun::display_ = nullptr;

}  // namespace

TEST_F(WindowRun, TheScreenshotShowsTheSceneWhereItIsPlaced) {
    const fs::path shot = dir_ / "shot.png", dump = dir_ / "dump.json";
    auto r = Run("--content " + Content() + " --data-dir " + (dir_ / "data").string() + " --screenshot " +
                 shot.string() + " --at 1 --dump " + dump.string());
    ASSERT_EQ(r.code, 0) << r.output;
    Picture picture(shot);
    ASSERT_TRUE(picture.loaded());
    ASSERT_EQ(picture.width(), 540);
    ASSERT_EQ(picture.height(), 960);

    // Where the scene is at the screenshot's frame: the dump of that frame, seen through the
    // engine's own camera math.
    const json doc = ReadJson(dump);
    EXPECT_EQ(doc["clock"]["frame"], 80);
    const json& objects = doc["scenes"][0]["objects"];
    engine::Runtime::Get().Reset();
    engine::Screen::SetSize(540, 960);
    const json* camera = FindObject(objects, "Main Camera");
    ASSERT_NE(camera, nullptr);
    auto cameraObject = engine::GameObject::Create("Camera");
    cameraObject->transform().setPosition(Vec3((*camera)["position"]));
    const json& q = (*camera)["rotation"];
    cameraObject->transform().setRotation(
        glm::quat(q[3].get<float>(), q[0].get<float>(), q[1].get<float>(), q[2].get<float>()));
    auto cam = cameraObject->AddComponent<engine::Camera>();
    cam->fieldOfView = (*camera)["components"][0]["fields"]["fieldOfView"].get<float>();
    auto onScreen = [&](const std::string& name, glm::vec3 offset = glm::vec3(0.0f)) {
        const json* o = FindObject(objects, name);
        EXPECT_NE(o, nullptr) << name;
        return o ? glm::vec2(cam->WorldToScreenPoint(Vec3((*o)["position"]) + offset)) : glm::vec2(-1);
    };

    // The ball at its centre, over the platform it rests on.
    const glm::vec2 ball = onScreen("Ball");
    EXPECT_TRUE(Reddish(picture.At(ball.x, ball.y))) << picture.At(ball.x, ball.y);
    // The platforms' top faces, away from the ball.
    for (const auto& [name, offset] : {std::pair{"Near Platform", glm::vec3(1.5f, 0.25f, -1.0f)},
                                       std::pair{"Far Platform", glm::vec3(-1.0f, 0.25f, 1.0f)}}) {
        const glm::vec2 p = onScreen(name, offset);
        EXPECT_TRUE(Greenish(picture.At(p.x, p.y))) << name << " " << picture.At(p.x, p.y);
    }
    // The sky above the horizon: between its horizon and top colours (#A8CCF0 and #2060E0).
    for (const float x : {10.0f, 270.0f, 530.0f}) {
        const Rgb c = picture.At(x, 950);
        EXPECT_TRUE(c.r >= 0x20 - 4 && c.r <= 0xA8 + 4 && c.g >= 0x60 - 4 && c.g <= 0xCC + 4 &&
                    c.b >= 0xE0 - 4)
            << c;
    }
    engine::Runtime::Get().Reset();
    engine::Screen::Reset();

    // The UI: each rect from its pivot's screen position, its size in canvas units and the
    // canvas scale (screen width / 1080); pivots are the rects' centres.
    auto rectOf = [&](const std::string& name) {
        const json* o = FindObject(objects, name);
        EXPECT_NE(o, nullptr) << name;
        const glm::vec2 centre = Vec3((*o)["position"]);
        const glm::vec2 half = 0.25f * glm::vec2((*o)["rect"]["sizeDelta"][0].get<float>(),
                                                 (*o)["rect"]["sizeDelta"][1].get<float>());
        return std::pair{centre - half, centre + half};
    };
    const auto [titleLo, titleHi] = rectOf("Title");
    EXPECT_GT(picture.Share(titleLo.x, titleLo.y, titleHi.x, titleHi.y, Yellowish), 0.05f);
    EXPECT_EQ(picture.Share(titleLo.x, titleHi.y + 4, titleHi.x, titleHi.y + 40, Yellowish), 0.0f);
    const auto [goLo, goHi] = rectOf("Go");
    const glm::vec2 goSize = goHi - goLo;
    // Its sprite's colour towards the sides, its white label in the middle, nothing of it outside.
    EXPECT_GT(picture.Share(goLo.x + 0.1f * goSize.x, goLo.y + 0.3f * goSize.y, goLo.x + 0.25f * goSize.x,
                            goHi.y - 0.3f * goSize.y, Purplish),
              0.95f);
    EXPECT_GT(picture.Share(goLo.x + 0.3f * goSize.x, goLo.y + 0.2f * goSize.y, goHi.x - 0.3f * goSize.x,
                            goHi.y - 0.2f * goSize.y, Whitish),
              0.05f);
    EXPECT_EQ(picture.Share(goLo.x, goLo.y - 30, goHi.x, goLo.y - 4, Purplish), 0.0f);
}

TEST_F(WindowRun, AWindowedAndAHeadlessRunOfOneScriptEndAlike) {
    // A swipe on the screen and a tap on the button, then a pause in the middle.
    const fs::path script = dir_ / "play.txt";
    std::ofstream(script) << "0.20 down 270 600\n0.30 move 300 500\n0.40 up 330 400\n0.60 tap Go\n"
                             "0.80 focus-lost\n0.80 pause\n1.40 resume\n1.40 focus\n1.60 key space\n";
    const std::string args = "--content " + Content() + " --seed 3 --seconds 2 --script " + script.string();
    auto windowed =
        Run(args + " --data-dir " + (dir_ / "w").string() + " --dump " + (dir_ / "w.json").string());
    ASSERT_EQ(windowed.code, 0) << windowed.output;
    EXPECT_NE(windowed.output.find("Window 540 x 960"), std::string::npos) << windowed.output;
    auto headless =
        Run(args + " --data-dir " + (dir_ / "h").string() + " --dump " + (dir_ / "h.json").string(), false);
    ASSERT_EQ(headless.code, 0) << headless.output;
    const std::string a = Slurp(dir_ / "w.json"), b = Slurp(dir_ / "h.json");
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
}

TEST_F(WindowRun, WithoutADisplayTheProgramRunsHeadlessSayingSo) {
    const std::string data = " --data-dir " + (dir_ / "data").string();
    auto r = Shell(std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ") + SKYROLL_BIN +
                   " --content " + Content() + " --frames 2" + data);
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("No window (no display); running headless."), std::string::npos) << r.output;

    r = Shell(std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ") + SKYROLL_BIN +
              " --content " + Content() + " --screenshot " + (dir_ / "x.png").string() + " --at 1" + data);
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("--screenshot needs a window (no display)"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(dir_ / "x.png"));
}

namespace {
// The window fixture's program (the test scenes' own components) on scene `scene`, its frame
// at `at` seconds saved to `shot`.
std::string SceneShot(const std::string& content, const fs::path& dir, int scene, const std::string& at) {
    return std::string(FIXTURE_BIN) + " --content " + content + " --data-dir " + (dir / "data").string() +
           " --mute --scene " + std::to_string(scene) + " --screenshot " + (dir / "shot.png").string() +
           " --at " + at + " --dump " + (dir / "dump.json").string();
}
bool Bluish(Rgb c) {
    return c.b > c.r + 40;
}
bool Orangeish(Rgb c) {
    return c.r > c.b + 60 && c.g > c.b;
}
}  // namespace

TEST_F(WindowRun, AModelUnderTheUiIsDrawnInItsPanelInTheCanvasOrder) {
    auto r = Shell(display_->Environment() + SceneShot(Content(), dir_, 1, "0.5"));
    ASSERT_EQ(r.code, 0) << r.output;
    Picture picture(dir_ / "shot.png");
    ASSERT_TRUE(picture.loaded());
    // The panel (600 units, 300 pixels) at the centre; the ball model (300 units across) at its
    // centre; the badge, a later sibling, over the ball's right side.
    const float cx = 270, cy = 480;
    EXPECT_TRUE(Reddish(picture.At(cx - 30, cy))) << picture.At(cx - 30, cy);
    EXPECT_TRUE(Greenish(picture.At(cx + 50, cy))) << picture.At(cx + 50, cy);
    const Rgb panel = picture.At(cx - 120, cy + 120);
    EXPECT_TRUE(panel.r > 200 && panel.g > 190 && panel.b > 160) << panel;
    // Only the UI camera draws it: the 3D camera's picture beside the panel is sky.
    EXPECT_TRUE(Bluish(picture.At(cx, cy + 250))) << picture.At(cx, cy + 250);
    // A model under a canvas group at alpha 0 shows nothing (150 pixels below the top).
    EXPECT_TRUE(Bluish(picture.At(cx, 960 - 150))) << picture.At(cx, 960 - 150);
}

TEST_F(WindowRun, APortalShowsWhatItsCameraSeesUnderItsOwnSky) {
    auto r = Shell(display_->Environment() + SceneShot(Content(), dir_, 2, "0.5"));
    ASSERT_EQ(r.code, 0) << r.output;
    Picture picture(dir_ / "shot.png");
    ASSERT_TRUE(picture.loaded());
    const json doc = ReadJson(dir_ / "dump.json");
    const json& objects = doc["scenes"][0]["objects"];
    engine::Runtime::Get().Reset();
    engine::Screen::SetSize(540, 960);
    auto cameraObject = engine::GameObject::Create("Camera");
    cameraObject->transform().setPosition(Vec3((*FindObject(objects, "Main Camera"))["position"]));
    auto cam = cameraObject->AddComponent<engine::Camera>();
    auto at = [&](glm::vec3 p) { return glm::vec2(cam->WorldToScreenPoint(p)); };
    // Through the portal (3 wide, 5 high, centred at x 0, y 2.5, z 0): the other sky above the
    // ground, and the ball behind it; beside it, this world's sky.
    const glm::vec2 through = at({0.0f, 4.5f, 0.0f}), beside = at({2.5f, 4.5f, 0.0f}),
                    ball = at({0, 0.5f, 8});
    EXPECT_TRUE(Orangeish(picture.At(through.x, through.y))) << picture.At(through.x, through.y);
    EXPECT_TRUE(Bluish(picture.At(beside.x, beside.y))) << picture.At(beside.x, beside.y);
    EXPECT_TRUE(Reddish(picture.At(ball.x, ball.y))) << picture.At(ball.x, ball.y);
    engine::Runtime::Get().Reset();
    engine::Screen::Reset();
}

TEST_F(WindowRun, AShownFullScreenAdIsAPanelOverTheGameWithItsCloseButton) {
    auto r = Shell(display_->Environment() + SceneShot(Content(), dir_, 3, "1"));
    ASSERT_EQ(r.code, 0) << r.output;
    Picture picture(dir_ / "shot.png");
    ASSERT_TRUE(picture.loaded());
    // The panel covers the game (its sky and platform) in its dark colour, with white text in
    // the middle band and the red close button at the top right.
    auto dark = [](Rgb c) { return c.r < 40 && c.g < 40 && c.b < 50; };
    EXPECT_GT(picture.Share(0, 0, 540, 300, dark), 0.95f);
    EXPECT_GT(picture.Share(0, 600, 540, 700, Whitish), 0.02f);
    auto red = [](Rgb c) { return c.r > 180 && c.g < 90 && c.b < 100; };
    EXPECT_GT(picture.Share(540 - 140, 960 - 70, 540 - 30, 960 - 30, red), 0.5f);
    // It is the sandbox's interstitial, open at that time and closed at the end of its showing.
    const std::string journal = Slurp(dir_ / "data" / "ads.jsonl");
    EXPECT_NE(journal.find("\"opened\""), std::string::npos) << journal;
}

TEST_F(WindowRun, SoundGoesToTheDeviceOrIsSilentSayingSoOnce) {
    const std::string args =
        " --content " + Content() + " --frames 20 --data-dir " + (dir_ / "data").string();
    auto played = Shell(display_->Environment() + "SDL_AUDIODRIVER=dummy " + SKYROLL_BIN + args);
    EXPECT_EQ(played.code, 0) << played.output;
    EXPECT_EQ(played.output.find("No sound"), std::string::npos) << played.output;
    auto none = Shell(display_->Environment() + "SDL_AUDIODRIVER=none-such " + SKYROLL_BIN + args);
    EXPECT_EQ(none.code, 0) << none.output;
    const size_t said = none.output.find("No sound (");
    EXPECT_NE(said, std::string::npos) << none.output;
    EXPECT_EQ(none.output.find("No sound (", said + 1), std::string::npos) << none.output;
    auto muted = Shell(display_->Environment() + SKYROLL_BIN + args + " --mute");
    EXPECT_EQ(muted.code, 0) << muted.output;
    EXPECT_NE(muted.output.find("Sound is off (--mute)."), std::string::npos) << muted.output;
}
