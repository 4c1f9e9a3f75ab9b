// The shared helpers: swipe scale and limit, rounding and the recordings' text forms, layer
// tests, time splitting, colours, bounds, time spans and the directory listing.
#include "game/core/Utils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/device/Culture.h"
#include "engine/render/Ray.h"
#include "tests/game/GameFixture.h"

using game::Vesmaro::Bounds;
using game::Vesmaro::Color32;
using game::Vesmaro::TimeSpan;
using game::Vesmaro::Utils;

// Checks the static helpers with small literal inputs whose results can be worked out by hand.
// Most calls stand alone, but the swipe limit is stored between calls, and screen size, density
// and culture are set around the calls that depend on them. Bad input is handled in several ways,
// each pinned here: a default with a log line, a false result, or std::invalid_argument. Keep them
// apart when changing a parser, since callers see the difference.
class UtilsTest : public GameTest {};

TEST_F(UtilsTest, SwipeScaleFollowsTheDensityElseTheScreenHeight) {
    struct Case {
        int height;
        float dpi, scale;
    };
    // Without a density the scale is 750 over the height: 750 / 1500 = 0.5 and 750 / 960 =
    // 0.78125. A density of 1600 gives the same 0.5 as none at that height, so such an extreme
    // value is not used.
    for (const Case& c :
         {Case{750, 326, 1.0f}, Case{1500, 0, 0.5f}, Case{960, 0, 0.78125f}, Case{1500, 1600, 0.5f}}) {
        engine::Screen::SetSize(540, c.height);
        engine::Screen::SetDpi(c.dpi);
        EXPECT_FLOAT_EQ(Utils::GetScreenTouchMultiplier(), c.scale)
            << c.height << " px at " << c.dpi << " dpi";
    }
}

TEST_F(UtilsTest, SwipeLimitIsComputedOnRequestAndFlooredAt75) {
    struct Case {
        int height;
        float dpi, fps, limit;
    };
    // Doubling the frame rate from 60 to 120 halves 150 to 75, which is exactly the floor. With no
    // density the limit is 1000.
    for (const Case& c : {Case{750, 326, 60, 150}, Case{2400, 400, 60, 75}, Case{750, 326, 120, 75},
                          Case{750, 0, 60, 1000}}) {
        engine::Screen::SetSize(540, c.height);
        engine::Screen::SetDpi(c.dpi);
        EXPECT_NEAR(Utils::GetScreenTouchLimit(true, c.fps), c.limit, 1e-3) << c.height << " px at " << c.dpi;
    }
    // Without recalculation the stored value stays, whatever the screen is now.
    engine::Screen::SetSize(540, 750);
    engine::Screen::SetDpi(326);
    Utils::GetScreenTouchLimit(true, 60);
    engine::Screen::SetDpi(0);
    // Computing now, with density 0, would give the large limit of the last case above. Passing
    // false returns the stored 150 and ignores the frame rate of 30 as well.
    EXPECT_FLOAT_EQ(Utils::GetScreenTouchLimit(false, 30), 150.0f);
}

TEST_F(UtilsTest, DensityRatioFallsBackOutsideUsableDensities) {
    engine::Screen::SetDpi(260);
    // The ratio is taken against 130, so 260 / 130 = 2.
    EXPECT_FLOAT_EQ(Utils::GetDPIratio(), 2.0f);
    EXPECT_TRUE(Utils::isDPIAvailable());
    engine::Screen::SetDpi(90);
    // 90 counts as unusable and 160 takes its place: 160 / 130 = 1.2307693. GetDPI returns the
    // replacement too, so ask isDPIAvailable whether the density is a real one.
    EXPECT_FLOAT_EQ(Utils::GetDPIratio(), 1.2307693f);
    EXPECT_FLOAT_EQ(Utils::GetDPI(), 160.0f);
    EXPECT_FALSE(Utils::isDPIAvailable());
}

TEST_F(UtilsTest, RoundFloatSendsHalvesToTheEvenNeighbour) {
    struct Case {
        float number;
        int decimals;
        float rounded;
    };
    // 0.125 has an exact binary form, so it is a true half at two decimals and goes to the even
    // 0.12. The last three cases are not halves and go to the nearest value.
    for (const Case& c : {Case{2.5f, 0, 2}, Case{3.5f, 0, 4}, Case{-2.5f, 0, -2}, Case{-3.5f, 0, -4},
                          Case{0.125f, 2, 0.12f}, Case{2.4f, 0, 2}, Case{-2.6f, 0, -3}, Case{1.26f, 1, 1.3f}})
        EXPECT_FLOAT_EQ(Utils::RoundFloat(c.number, c.decimals), c.rounded)
            << c.number << " to " << c.decimals;
    EXPECT_FLOAT_EQ(Utils::roundZecimals(1.26f, 1), 1.3f);
    EXPECT_FLOAT_EQ(Utils::roundZecimals(1.26f, 2), 1.25f);
}

TEST_F(UtilsTest, TextFormsUseThePointWhateverTheCultureAndReadBack) {
    // German writes a decimal comma, so a formatter that followed the culture would break the text
    // form.
    engine::device::Culture::Scope german(engine::device::Culture::FromName("de-DE"));
    // The tiny negative value rounds to zero and must come out without a minus sign. The third
    // value keeps seven significant digits, 123.4568, and is then padded to five decimals.
    const std::string text = Utils::Vector3ToString({1.5f, -0.000004f, 123.456789f}, 5);
    EXPECT_EQ(text, "1.50000;0.00000;123.45680");
    EXPECT_EQ(Utils::StringToVector3(text), glm::vec3(1.5f, 0.0f, 123.4568f));
    // glm::quat takes w first, and so does the text: 1, 0, 0.5, 0 are w, x, y, z.
    EXPECT_EQ(Utils::QuaternionToString(glm::quat(1, 0, 0.5f, 0), 2), "1.00;0.00;0.50;0.00");
    // Read w first: 1;0;0;0 is the identity.
    EXPECT_EQ(Utils::StringToQuaternion("1;0;0;0"), glm::quat(1, 0, 0, 0));
}

TEST_F(UtilsTest, TextFormsWithTheWrongPartCountLogAndGiveTheDefault) {
    EXPECT_EQ(Utils::StringToVector3("1;2"), glm::vec3(0.0f));
    EXPECT_TRUE(log_.Contains("StringToVector3 Failed:1;2"));
    EXPECT_EQ(Utils::StringToVector3("1;2;3;4"), glm::vec3(0.0f));
    EXPECT_TRUE(log_.Contains("StringToVector3 Failed:1;2;3;4"));
    // The default for a quaternion is the identity, not four zeros, so the result is still a valid
    // rotation.
    EXPECT_EQ(Utils::StringToQuaternion("1;2;3"), glm::quat(1, 0, 0, 0));
    EXPECT_TRUE(log_.Contains("StringToQuaternion Failed:1;2;3"));
    // The part count is right here but one part is no number. That case throws instead of giving
    // the default.
    EXPECT_THROW(Utils::StringToVector3("1;x;3"), std::invalid_argument);
}

TEST_F(UtilsTest, LayerThirtyOneIsNeverInAMask) {
    auto g = engine::GameObject::Create("Probe");
    g->layer = 31;
    // -1 has all 32 bits set, including bit 31, and still the answer is no.
    EXPECT_FALSE(Utils::IsInLayerMask(*g, -1));
    g->layer = 8;
    EXPECT_TRUE(Utils::IsInLayerMask(*g, 1 << 8));
    EXPECT_FALSE(Utils::IsInLayerMask(*g, 1 << 9));
}

TEST_F(UtilsTest, ChangeLayerRecursiveStopsAtAnObjectAlreadyOnTheLayer) {
    auto parent = engine::GameObject::Create("Parent");
    auto child = engine::GameObject::Create("Child", &parent->transform());
    child->layer = 3;
    parent->layer = 5;
    // The parent is already on layer 5, so the call returns before it reaches the child, which
    // stays on 3. Setting the parent's layer by hand first therefore keeps the change from its
    // children.
    Utils::ChangeLayerRecursive(parent.get(), 5);
    EXPECT_EQ(child->layer, 3);
    Utils::ChangeLayerRecursive(parent.get(), 7);
    EXPECT_EQ(parent->layer, 7);
    EXPECT_EQ(child->layer, 7);
}

TEST_F(UtilsTest, SplitTimeRoundsFirst) {
    int m = 0, s = 0, h = 0;
    // The results come in the order minutes, seconds, hundredths: 83.5 s is 1 min, 23 s and 50
    // hundredths.
    Utils::GetSplitedTime(83.5f, m, s, h);
    EXPECT_EQ(std::tie(m, s, h), std::make_tuple(1, 23, 50));
    // Rounding to hundredths gives 60.00 before the split, so the minute carries over. Splitting
    // first could show 60 seconds.
    Utils::GetSplitedTime(59.999f, m, s, h);
    EXPECT_EQ(std::tie(m, s, h), std::make_tuple(1, 0, 0));
}

TEST_F(UtilsTest, Colours) {
    EXPECT_EQ(Utils::lightenColor({0.5f, 0.5f, 0.5f, 1}, 0.5f), glm::vec4(0.75f, 0.75f, 0.75f, 1));
    // An amount above 1 leaves the colour as it was instead of being clamped.
    EXPECT_EQ(Utils::lightenColor({0.5f, 0.5f, 0.5f, 1}, 1.5f), glm::vec4(0.5f, 0.5f, 0.5f, 1));
    // The alpha of 7 is there to be lost: the hex and integer forms hold red, green and blue only,
    // and reading them back sets alpha to 255.
    const Color32 orange{255, 128, 0, 7};
    EXPECT_EQ(Utils::ColorToHex(orange), "FF8000");
    EXPECT_EQ(Utils::HexToColor("FF8000"), (Color32{255, 128, 0, 255}));
    EXPECT_EQ(Utils::ColorToInt(orange), 0xFF8000);
    EXPECT_EQ(Utils::IntToColor(0xFF8000), (Color32{255, 128, 0, 255}));
    EXPECT_THROW(Utils::HexToColor("FF80"), std::invalid_argument);
    // Hue 360 lands in the last sector, not on the red of hue 0.
    EXPECT_EQ(Utils::ColorFromHSV(360, 1, 1, 1), glm::vec4(1, 0, 1, 1));
    EXPECT_EQ(Utils::ColorFromHSV(120, 1, 1, 0.5f), glm::vec4(0, 1, 0, 0.5f));
    // Each component is clamped on its own: -1 rises to 0, 5 falls to 3 and 2 stays.
    EXPECT_EQ(Utils::ClampVector3({-1, 5, 2}, {0, 0, 0}, {3, 3, 3}), glm::vec3(0, 3, 2));
}

TEST_F(UtilsTest, BoundsHelpers) {
    // Centre first, then extents, which are half sizes: this box measures 2 x 1 x 3.
    const Bounds box{{0, 0, 0}, {1, 0.5f, 1.5f}};
    // A quarter turn about y swaps the x and z extents; an odd footprint (3 + 2) moves half a unit,
    // toward the low side only when the z size is at least the x size.
    const Bounds turned = Utils::Rotate90Bounds(box, {0, 90, 0});
    EXPECT_NEAR(turned.extents.x, 1.5f, 1e-5);
    EXPECT_NEAR(turned.extents.z, 1.0f, 1e-5);
    EXPECT_EQ(turned.center, glm::vec3(0.5f, 0, 0.5f));
    // The comparison of sizes applies after the turn. The first box becomes 3 wide and 2 deep, so
    // it moves by +0.5; this one becomes 1 wide and 2 deep, so it moves by -0.5.
    const Bounds odd = Utils::Rotate90Bounds(Bounds{{0, 0, 0}, {1, 0.5f, 0.5f}}, {0, 90, 0});
    EXPECT_EQ(odd.center, glm::vec3(-0.5f, 0, -0.5f));
    const Bounds to{{10, 0, 0}, {2, 2, 2}};
    // The target's left face is at 10 - 2 = 8, and the box's half width 1 puts its centre at 7,
    // just outside. For the inner right side it is 12 - 1 = 11.
    EXPECT_EQ(Utils::GetPositionAlignXLeftOut(box, to), glm::vec3(7, 0, 0));
    EXPECT_EQ(Utils::GetPositionAlignXRightIn(box, to), glm::vec3(11, 0, 0));
    // Aligning along z leaves x alone, so the result keeps the box's own 0 and not the target's
    // 10.
    EXPECT_EQ(Utils::GetPositionAlignZCenter(box, to), glm::vec3(0, 0, 0));
    EXPECT_FLOAT_EQ(Utils::DistanceToRay({0, 3, 0}, engine::Ray({-5, 0, 0}, {1, 0, 0})), 3.0f);
    EXPECT_TRUE(Utils::AreEqualBounds(box, Utils::CopyOfBounds(box)));
}

TEST_F(UtilsTest, TimeSpansKeepMillisecondsOnlyWhenPresent) {
    TimeSpan span;
    // The fields are days, hours, minutes, seconds and optional milliseconds.
    EXPECT_TRUE(Utils::DecodeTimeSpan("1,2,3,4,500", span));
    EXPECT_EQ(Utils::EncodeTimeSpan(span), "1,2,3,4,500");
    EXPECT_EQ(Utils::EncodeTimeSpan(TimeSpan::From(0, 2, 0, 0, 0)), "0,2,0,0");
    // Six fields or more: the milliseconds are dropped.
    EXPECT_TRUE(Utils::DecodeTimeSpan("1,2,3,4,500,6", span));
    EXPECT_EQ(span, TimeSpan::From(1, 2, 3, 4, 0));
    EXPECT_FALSE(Utils::DecodeTimeSpan("1,2,3", span));
    // A failed decode clears the output, which still held the previous span.
    EXPECT_EQ(span, TimeSpan{});
    EXPECT_THROW(Utils::DecodeTimeSpan("1,a,3,4", span), std::invalid_argument);

    std::vector<TimeSpan> list;
    // The three-field entry makes the result false, yet the two good entries are kept in order. A
    // false result therefore does not mean an empty list.
    EXPECT_FALSE(Utils::DecodeTimeSpanList("0,1,0,0;;0,0,1;0,0,0,5", list, ';'));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(Utils::EncodeTimeSpanList(list, '|'), "0,1,0,0|0,0,0,5");
    // Empty text counts as a valid list of nothing and clears the two spans left from the call
    // before.
    EXPECT_TRUE(Utils::DecodeTimeSpanList("", list, ';'));
    EXPECT_TRUE(list.empty());
}

TEST_F(UtilsTest, DirectoryListingNamesSizesInMegabytes) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    const auto root = std::filesystem::temp_directory_path() / ("skyroll-list-" + std::to_string(getpid()));
    std::filesystem::create_directories(root / "sub");
    // The temporary stream closes at the end of the statement, so the full size is on disk before
    // the listing.
    std::ofstream(root / "a.bin") << std::string(1500000, 'x');
    std::ofstream(root / "sub" / "b.bin") << std::string(250000, 'y');
    const std::string name = root.filename().string();
    // A megabyte is 1,000,000 bytes here. A directory's total counts its own files and not those
    // below it: the root shows 1.5000, without the 0.2500 in sub. Subdirectories come before
    // files, one tab deeper per level.
    EXPECT_EQ(Utils::ListDirectory(root.string()), "\t" + name +
                                                       " : files size = 1.5000 MB\n"
                                                       "\t\tsub : files size = 0.2500 MB\n"
                                                       "\t\t\tb.bin : size = 0.2500 MB\n"
                                                       "\t\ta.bin : size = 1.5000 MB\n");
    std::filesystem::remove_all(root);
    EXPECT_NE(Utils::ListDirectory(root.string()), "");  // the error's description
}

TEST_F(UtilsTest, ScreenPointsMeetAPlaneThroughTheCamerasRay) {
    auto cam = engine::GameObject::Create("Eye")->AddComponent<engine::Camera>();
    const game::Vesmaro::Plane wall({0, 0, -1}, {0, 0, 10});
    // The point is the middle of the view, so the ray runs straight along z and meets the wall at
    // z = 10.
    const glm::vec3 hit = Utils::getScreenPointOnPlane({270, 480, 0}, wall, *cam);
    EXPECT_NEAR(glm::length(hit - glm::vec3(0, 0, 10)), 0.0f, 1e-4);
    // Behind the camera the distance along the ray is negative.
    const game::Vesmaro::Plane behind({0, 0, 1}, {0, 0, -10});
    EXPECT_NEAR(Utils::getScreenPointOnPlane({270, 480, 0}, behind, *cam).z, -10.0f, 1e-4);
    // A ray parallel to the plane gives the ray's origin, on the near plane.
    const game::Vesmaro::Plane floor({0, 1, 0}, {0, -1, 0});
    // The plane's normal points up while the ray runs along z, so they never meet. The result is
    // then the start of the ray at z = 0.3, which a caller cannot tell from a real hit by the
    // value alone.
    EXPECT_NEAR(glm::length(Utils::getScreenPointOnPlane({270, 480, 0}, floor, *cam) - glm::vec3(0, 0, 0.3f)),
                0.0f, 1e-4);
}
