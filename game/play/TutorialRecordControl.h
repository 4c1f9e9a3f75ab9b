#pragma once
// TutorialRecordControl: the developer recording panel: REC starts a recording and a run, or
// stops and saves the running one and starts a run again; PLAY replays the packaged recording or
// stops the replay; a status text shows "REC" or "PLAY". While its object is shown, the finish
// presses its record toggle and deaths in normal play need no lives.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class GameRecorder;
class GameRecorderPlayer;

class TutorialRecordControl : public engine::Behaviour {
  public:
    static void RegisterType();

    void OnDisable() override;
    void Update() override;

    void OnRec();
    void OnPlay();
    // Replays from where the level stands and leaves the ball at the last recorded pose.
    void PlayFromResources();
    void RefreshRecording();
    void ShowControls(bool show);
    // Ends recording and replay at once: nothing saved, the ball not resumed.
    void StopAll();
    engine::Routine RefreshLater();
    void UpdateButtonsStates();

    // Fields, in declaration order.
    engine::Ref<GameRecorder> gameRecorder;
    engine::Ref<GameRecorderPlayer> gameRecorderPlayer;
    engine::Ref<engine::Button> buttonRec;
    engine::Ref<engine::Button> buttonPlay;
    engine::Ref<engine::Text> textStatus;
    engine::Ref<engine::Image> buttonPlayImage;
    std::string spritePlay;
    std::string spriteStop;
    bool showControlsButtons = false;
    bool playStarted = false;

  private:
    bool Recording() const;
    bool Replaying() const;
};

}  // namespace game
