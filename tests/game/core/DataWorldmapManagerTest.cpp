// The world catalogue: the record brought up to the catalogue, the portal's next sky, selection,
// unlocks and the coin offer.
#include "game/core/DataWorldmapManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MetaFixture.h"

namespace {

using game::BaseWorldmap;
using game::Currency;
using game::DataWorldmapManager;

BaseWorldmap World(int id, Currency currency = Currency::coin, float value = 0) {
    BaseWorldmap w;
    w.id = id;
    w.currency = currency;
    w.value = value;
    return w;
}

std::vector<BaseWorldmap> Worlds(int count) {
    std::vector<BaseWorldmap> worlds;
    for (int id = 0; id < count; ++id) worlds.push_back(World(id));
    return worlds;
}

class WorldCatalogueTest : public MetaTest {
  protected:
    engine::Ref<DataWorldmapManager> StartUp(std::vector<BaseWorldmap> catalogue) {
        auto worlds = Make<DataWorldmapManager>("DataWorldmapManager");
        worlds->baseWorldmaps = std::move(catalogue);
        worlds->Init();
        return worlds;
    }
    static std::string Entry(int id, bool unlocked, const char* value = "0.0") {
        return "\"" + std::to_string(id) + "\":{\"Id\":" + std::to_string(id) +
               ",\"IsUnlock\":" + (unlocked ? "true" : "false") + ",\"Value\":" + value + "}";
    }
    static std::string Record(int index, const std::string& entries, bool noti, Ticks lastDate, int last) {
        return "{\"IndexWorldmap\":" + std::to_string(index) + ",\"Data\":{" + entries +
               "},\"IsNoti\":" + (noti ? "true" : "false") + ",\"LastDate\":" + std::to_string(lastDate) +
               ",\"IndexLast\":" + std::to_string(last) + "}";
    }
};

TEST_F(WorldCatalogueTest, FirstStartUpOwnsWorldZeroAndStoresEveryWorld) {
    StartUp(Worlds(6));
    std::string entries = Entry(0, true);
    for (int id = 1; id < 6; ++id) entries += "," + Entry(id, false);
    EXPECT_EQ(Stored("data_worldmap"), Record(0, entries, false, kStartDay, 0));
}

TEST_F(WorldCatalogueTest, AStoredRecordKeepsItsOrderEntriesAndCountsAndGainsNewWorldsAtTheEnd) {
    // World 9 left the catalogue; world 2 has ads counted; world 6 is new.
    const std::string kept = Entry(2, false, "2.0") + "," + Entry(0, true) + "," + Entry(9, true) + "," +
                             Entry(1, false) + "," + Entry(3, false) + "," + Entry(4, false) + "," +
                             Entry(5, false);
    Store("data_worldmap", Record(3, kept, false, kStartDay, 2));
    auto worlds = StartUp(Worlds(7));
    EXPECT_EQ(Stored("data_worldmap"), Record(3, kept + "," + Entry(6, false), false, kStartDay, 2));
    EXPECT_EQ(worlds->BaseWorldDic().size(), 7u);

    // Nothing new and the same day: the stored text is left exactly as it was.
    Restart();
    const std::string spaced = " " + Stored("data_worldmap");
    Store("data_worldmap", spaced);
    StartUp(Worlds(7));
    EXPECT_EQ(Stored("data_worldmap"), spaced);

    // The next day raises the red dot and stores the record.
    Advance(24);
    Restart();
    StartUp(Worlds(7));
    const Ticks nextDay = engine::device::ToTicks(2024, 3, 11);
    EXPECT_EQ(Stored("data_worldmap"), Record(3, kept + "," + Entry(6, false), true, nextDay, 2));
}

TEST_F(WorldCatalogueTest, ASelectedWorldTheCatalogueLacksFallsBackToWorldZero) {
    Store("data_worldmap", Record(9, Entry(0, true) + "," + Entry(9, true), false, kStartDay, 0));
    auto worlds = StartUp(Worlds(2));
    EXPECT_EQ(worlds->GetCurrentSkybox(), 0);
    EXPECT_EQ(Stored("data_worldmap"),
              Record(0, Entry(0, true) + "," + Entry(9, true) + "," + Entry(1, false), false, kStartDay, 0));
}

TEST_F(WorldCatalogueTest, TheNextSkyOfTheEnvironmentPortal) {
    struct Case {
        int worlds, last, selected, next;
    };
    for (const Case c : {
             Case{6, 2, 0, 3},                    // the one after the last shown
             Case{6, 2, 3, 4},                    // passing over the selected world
             Case{6, 4, 5, 0},                    // passing over the selected last world: back to the front
             Case{6, 5, 0, 1},                    // past the end with world 0 selected
             Case{6, 5, 3, 0},                    // past the end otherwise
             Case{6, 9, 2, 0},                    // a last world past the catalogue counts as past the end
             Case{2, 0, 1, 0}, Case{1, 0, 0, 0},  // a single world: that one
         }) {
        SCOPED_TRACE(std::to_string(c.worlds) + " worlds, last " + std::to_string(c.last) + ", selected " +
                     std::to_string(c.selected));
        Restart();
        auto worlds = StartUp(Worlds(c.worlds));
        worlds->SelectWorldmap(c.selected);
        worlds->Data()->IndexLast = c.last;
        EXPECT_EQ(worlds->GetNextSkyBox(), c.next);
    }
}

TEST_F(WorldCatalogueTest, ThePortalsSelectionIsStoredAtOnceTheScreensIsNot) {
    auto worlds = StartUp(Worlds(6));
    const std::string before = Stored("data_worldmap");
    worlds->SelectWorldmap(3);
    EXPECT_EQ(Stored("data_worldmap"), before);
    worlds->SelectWorlmap(4, 3);
    std::string entries = Entry(0, true);
    for (int id = 1; id < 6; ++id) entries += "," + Entry(id, false);
    EXPECT_EQ(Stored("data_worldmap"), Record(4, entries, false, kStartDay, 3));
}

TEST_F(WorldCatalogueTest, UnlocksRaiseTheRedDotAndTheCoinOfferPassesOverWorldsTheCatalogueLacks) {
    Analytics();
    Progress(900);
    // Saved world 9 (no longer in the catalogue) comes first in the record.
    Store("data_worldmap", Record(0, Entry(9, false) + "," + Entry(0, true), false, kStartDay, 0));
    auto worlds = StartUp({World(0), World(1, Currency::ads, 1000), World(2, Currency::coin, 1001),
                           World(3, Currency::coin, 1000)});
    EXPECT_EQ(worlds->GetWorldOfferAdsCoin(), 3);

    worlds->UnlockWorldmap(3);
    EXPECT_TRUE(worlds->Data()->IsNoti);
    EXPECT_EQ(worlds->GetWorldOfferAdsCoin(), -1);
    EXPECT_TRUE(log_.Contains("FirebaseAnalyticsControl.LogEventWorldmapFeature(unlock_Worldmap, 3)"));
    worlds->ResetNoti();
    EXPECT_NE(Stored("data_worldmap").find("\"IsNoti\":false"), std::string::npos);
    EXPECT_NE(Stored("data_worldmap").find(Entry(3, true)), std::string::npos);
}

}  // namespace
