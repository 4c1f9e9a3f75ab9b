/*
 * Turns two button presses into recorder and player calls and mirrors the outcome in the widgets.
 * Whether a recording or a replay runs is not stored here: Recording and Replaying read the flags
 * of the two components afresh and count a missing component as idle. The button handlers
 * therefore act on the components first and call UpdateButtonsStates last, since it draws whatever
 * the flags say at that moment. A replay can also end without a button press, so Update polls for
 * that while the controls are shown.
 */
#include "game/play/TutorialRecordControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/play/GameRecorder.h"
#include "game/play/GameRecorderPlayer.h"
#include "game/screens/UIControl.h"

namespace game {

void TutorialRecordControl::RegisterType() {
    engine::Registry::Register<TutorialRecordControl>("TutorialRecordControl")
        .Field("gameRecorder", &TutorialRecordControl::gameRecorder)
        .Field("gameRecorderPlayer", &TutorialRecordControl::gameRecorderPlayer)
        .Field("buttonRec", &TutorialRecordControl::buttonRec)
        .Field("buttonPlay", &TutorialRecordControl::buttonPlay)
        .Field("textStatus", &TutorialRecordControl::textStatus)
        .Field("buttonPlayImage", &TutorialRecordControl::buttonPlayImage)
        .Asset("spritePlay", &TutorialRecordControl::spritePlay, "Sprite")
        .Asset("spriteStop", &TutorialRecordControl::spriteStop, "Sprite")
        .Field("showControlsButtons", &TutorialRecordControl::showControlsButtons)
        .Field("playStarted", &TutorialRecordControl::playStarted)
        .Method("OnRec", &TutorialRecordControl::OnRec)
        .Method("OnPlay", &TutorialRecordControl::OnPlay)
        .Method("PlayFromResources", &TutorialRecordControl::PlayFromResources)
        .Method("RefreshRecording", &TutorialRecordControl::RefreshRecording)
        .Method("ShowControls", &TutorialRecordControl::ShowControls)
        .Method("StopAll", &TutorialRecordControl::StopAll)
        .Routine("RefreshLater", &TutorialRecordControl::RefreshLater)
        .Method("UpdateButtonsStates", &TutorialRecordControl::UpdateButtonsStates);
}

bool TutorialRecordControl::Recording() const {
    return gameRecorder && gameRecorder->isRecording;
}

bool TutorialRecordControl::Replaying() const {
    return gameRecorderPlayer && gameRecorderPlayer->isPlaying;
}

void TutorialRecordControl::OnDisable() {
    StopAll();
}

void TutorialRecordControl::OnRec() {
    if (Recording()) {
        gameRecorder->StopRecording();
        // The player reloads its record a few frames later, not within this call. The routine then
        // redraws the buttons once more, because the redraw below still runs with the player as it
        // was before the reload.
        StartCoroutine("RefreshLater");
    } else if (gameRecorder) {
        gameRecorder->StartRecording();
    }
    UpdateButtonsStates();
    // Reached on both branches, and even without a recorder, so each press of REC also presses the
    // play button of the UI.
    if (auto ui = UIControl::Instance()) ui->BtnPlay();
}

void TutorialRecordControl::OnPlay() {
    if (gameRecorderPlayer) {
        // Set before the branch, so it holds for a stop as well as for a new replay.
        // PlayFromResources sets the same flag to false, so neither path may rely on the value the
        // other left.
        gameRecorderPlayer->resumeAfterPlay = true;
        if (gameRecorderPlayer->isPlaying)
            gameRecorderPlayer->Stop();
        else
            gameRecorderPlayer->Play(true, true);
    }
    UpdateButtonsStates();
}

void TutorialRecordControl::PlayFromResources() {
    if (!gameRecorderPlayer) return;
    gameRecorderPlayer->resumeAfterPlay = false;
    gameRecorderPlayer->Play(false, true);
}

void TutorialRecordControl::RefreshRecording() {
    if (gameRecorderPlayer) gameRecorderPlayer->RefreshRecord();
    UpdateButtonsStates();
}

void TutorialRecordControl::ShowControls(bool show) {
    showControlsButtons = show;
    if (buttonPlay) buttonPlay->gameObject().SetActive(show);
    if (buttonRec) buttonRec->gameObject().SetActive(show);
    if (textStatus) textStatus->gameObject().SetActive(show);
}

// Clears the flags directly instead of calling StopRecording or Stop, and redraws nothing. After a
// disable in mid-replay playStarted is still true, so the next Update with controls shown sees the
// replay gone and redraws then.
void TutorialRecordControl::StopAll() {
    if (gameRecorder) gameRecorder->isRecording = false;
    if (gameRecorderPlayer) gameRecorderPlayer->isPlaying = false;
}

engine::Routine TutorialRecordControl::RefreshLater() {
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    if (gameRecorderPlayer) gameRecorderPlayer->RefreshRecord();
    UpdateButtonsStates();
}

void TutorialRecordControl::UpdateButtonsStates() {
    const bool recording = Recording();
    const bool replaying = Replaying();
    // PLAY stays pressable during a replay because it is also the stop button; a running recording
    // or an unavailable record locks it. REC is locked only by a replay, so it can still end its
    // own recording.
    if (buttonPlay)
        buttonPlay->setInteractable(!recording && gameRecorderPlayer && gameRecorderPlayer->isAvailable);
    if (buttonRec) buttonRec->setInteractable(!replaying);
    // The play picture is the default for each redraw; only the replay branch below replaces it.
    // Recording is tested first, so with both flags set the status reads "REC".
    if (buttonPlayImage) buttonPlayImage->setSprite(spritePlay);
    if (recording) {
        if (textStatus) {
            textStatus->setText("REC");
            textStatus->setColor({1.0f, 0.0f, 0.0f, 1.0f});
        }
    } else if (!replaying) {
        if (textStatus) textStatus->setText("");
    } else {
        if (textStatus) {
            textStatus->setText("PLAY");
            textStatus->setColor({0.0f, 1.0f, 0.0f, 1.0f});
        }
        if (buttonPlayImage) buttonPlayImage->setSprite(spriteStop);
    }
}

void TutorialRecordControl::Update() {
    if (!showControlsButtons) return;
    // Edge detection: playStarted remembers that a replay was seen. The first frame with a replay
    // only sets it, and the first frame without one clears it and redraws once, rather than on
    // each idle frame.
    if (!playStarted && Replaying()) {
        playStarted = true;
    } else if (playStarted && !Replaying()) {
        playStarted = false;
        UpdateButtonsStates();
    }
}

}  // namespace game
