#pragma once
// DataGameManager: owns the progress record, saved as "data_game". Screens, pickups and the level
// chain read and change the record in place through DataGameplay(); the manager stores it in Init
// and in the developer level jump, and callers call SaveData() when a change must survive the run.
#include <optional>
#include <string>

#include "game/core/DataGame.h"
#include "game/core/SingletonAbstract.h"

namespace game {

class DataGameManager : public SingletonAbstract<DataGameManager> {
  public:
    // Registers the type with its reflected fields and methods.
    static void RegisterType();
    DataGameManager();

    void LateAwake() override {}
    void LateStart() override {}

    // The record; null before Init.
    DataGame* DataGameplay() { return dataGameplay ? &*dataGameplay : nullptr; }
    void SetDataGameplay(const DataGame& value) { dataGameplay = value; }

    // Loads the record (or creates it), fills empty window slots with fresh draws and stores it:
    // the record is stored at every start-up. Run it after DataRandomLevelManager's Init.
    void Init();
    void SaveData();
    // Fills every window slot that holds neither pieces nor a bonus map with three fresh pieces.
    void CreateNewDataRnd();
    // The developer's test level when isTest is set, else the record's level.
    int CurrentLevel();
    // Advances the level after a won normal level; `v` is the number of designed levels. From the
    // last designed levels on, the window slides and a new next level is drawn: a bonus map for
    // every fourth level, three pieces otherwise. The caller stores the record.
    void NextLevel(int v);

    int GetCoin();
    int GetKey();
    int GetBall();
    // Adds lives, keeping 0..5; returns the stored value.
    int AddBall(int value);
    // Adds tickets without a bound; returns the new value.
    int AddTicket(int value);
    void SetFullBall();
    // Adds keys, keeping 0..3.
    void AddKey(int value);
    // Adds coins (or takes them, when negative) without a bound.
    void AddCoin(int value);
    int GetCountFreeSkip();
    void AddSkipTime();

    // Developer level jump: reloads the stored record (unsaved changes are lost), sets the level
    // and stores it. The window is left as it was.
    void SetTest(int _level);
    // The same with `level`; for the scene's tools.
    void SetTest();

    // Set with the scene: the developer switch and test level for CurrentLevel().
    bool isTest = false;
    int level = 0;

  private:
    DataGame& Record();
    // Mends what a stored record cannot mean (negative counts, out-of-range lives or keys, a
    // window slot that is neither three pieces nor one bonus map), logging each mend.
    void Repair(DataGame& record);

    std::optional<DataGame> dataGameplay;
    std::string dataName;
};

}  // namespace game
