/*
 * Puts the type registrations listed here behind one function, so a caller such as the template
 * fuzz target needs a single call and none of the component headers. The function keeps no state
 * and decides nothing: it runs one static RegisterType after another, plus two calls that add
 * sections. What is registered, and under which name, is up to each type, as Audio::RegisterType
 * shows with its enums, fields and method. The long include list is there because calling a static
 * member needs the full class definition.
 */
#include "game/GameModule.h"

#include "game/core/Audio.h"
#include "game/core/AudioControl.h"
#include "game/core/CoinObject.h"
#include "game/core/CollisionSoundEmitter.h"
#include "game/core/DataBallManager.h"
#include "game/core/DataConstant.h"
#include "game/core/DataCurrencyManager.h"
#include "game/core/DataGameManager.h"
#include "game/core/DataManager.h"
#include "game/core/DataPackOfferAdsManager.h"
#include "game/core/DataProcessRewardMananger.h"
#include "game/core/DataRandomLevelManager.h"
#include "game/core/DataSpinManager.h"
#include "game/core/DataUserManager.h"
#include "game/core/DataWorldmapManager.h"
#include "game/core/DeveloperTools.h"
#include "game/core/DirectStart.h"
#include "game/core/EventManager.h"
#include "game/core/FinishGate.h"
#include "game/core/FinishPortal.h"
#include "game/core/FreeCoinDataManager.h"
#include "game/core/Game.h"
#include "game/core/GameManager.h"
#include "game/core/GameObjectByButton.h"
#include "game/core/GameTimeKeeper.h"
#include "game/core/Globals.h"
#include "game/core/KeyObjectControl.h"
#include "game/core/LevelMapControl.h"
#include "game/core/LoadingControl.h"
#include "game/core/LoadingUI.h"
#include "game/core/MiniLevel.h"
#include "game/core/NormalLevelControl.h"
#include "game/core/ObjectCheckPoint.h"
#include "game/core/RecordsSection.h"
#include "game/core/RemoteConfigController.h"
#include "game/core/RunReporter.h"
#include "game/core/RunStateSection.h"
#include "game/core/SoundEmitter.h"
#include "game/core/SpawnPoint.h"
#include "game/core/SplScenesControl.h"
#include "game/core/TestMaps.h"
#include "game/core/TouchHandler.h"
#include "game/core/TrackingPermission.h"
#include "game/core/Utils.h"
#include "game/names/FantasyNameGenerator.h"
#include "game/names/NameGenerator.h"
#include "game/names/NamePreview.h"
#include "game/play/AutoDeactive.h"
#include "game/play/BallBehaviour.h"
#include "game/play/BallBehaviourCustom.h"
#include "game/play/BallGiro.h"
#include "game/play/BallGyroCustom.h"
#include "game/play/BallGyroSoccer.h"
#include "game/play/BallSoccerBehaviour.h"
#include "game/play/BallSpinner.h"
#include "game/play/BananaModeMananger.h"
#include "game/play/BoardIndexRacing.h"
#include "game/play/BulletBall.h"
#include "game/play/BulletBallSpawner2.h"
#include "game/play/CameraViewTrigger.h"
#include "game/play/ConfigParams.h"
#include "game/play/DestroyFollowVelocity.h"
#include "game/play/GameRecorder.h"
#include "game/play/GameRecorderPlayer.h"
#include "game/play/HammerControl.h"
#include "game/play/MaskObject.h"
#include "game/play/MiniMapsPortal.h"
#include "game/play/MovePlayerTest.h"
#include "game/play/MoveingPlatform.h"
#include "game/play/OrbitCamera.h"
#include "game/play/PlatformBalance.h"
#include "game/play/PlatformHinge.h"
#include "game/play/PlatformTemporary.h"
#include "game/play/PortalEnviroment.h"
#include "game/play/RacingControl.h"
#include "game/play/RollingBall.h"
#include "game/play/RollingBallSpawner.h"
#include "game/play/Rotate.h"
#include "game/play/RotateControl.h"
#include "game/play/SkinableRotate.h"
#include "game/play/SliderRacingCtrl.h"
#include "game/play/SliderRacingSort.h"
#include "game/play/TextCollider.h"
#include "game/play/Trampoline.h"
#include "game/play/TutorialInterface.h"
#include "game/play/TutorialRecordControl.h"
#include "game/play/TutorialTouchView.h"
#include "game/play/ValueEndGameSuperBonus.h"
#include "game/screens/EndGameControl.h"
#include "game/screens/GameplayUI.h"
#include "game/screens/IngameUI.h"
#include "game/screens/MenuUI.h"
#include "game/screens/RefillUI.h"
#include "game/screens/UIControl.h"
#include "game/services/AdsControl.h"
#include "game/services/FirebaseAnalyticsControl.h"

namespace game {

// Call this before building any scene or template that uses these types; the template fuzz target
// runs it right after the engine's own modules and before loading project settings. The calls run
// from top to bottom and no result is checked, so an exception from one of them leaves all later
// types unregistered. A new component needs its header above and a line here: without the line the
// program still compiles, and the type is simply not registered by this function.
void RegisterComponents() {
    // The calls are static, so none of them needs an existing component. This first run, ahead of
    // the first group comment, is mostly the data managers.
    RunReporter::RegisterType();
    DataConstant::RegisterType();
    DataGameManager::RegisterType();
    DataRandomLevelManager::RegisterType();
    DataUserManager::RegisterType();
    FreeCoinDataManager::RegisterType();
    DataPackOfferAdsManager::RegisterType();
    DataSpinManager::RegisterType();
    DataProcessRewardMananger::RegisterType();
    DataCurrencyManager::RegisterType();
    DataBallManager::RegisterType();
    DataWorldmapManager::RegisterType();
    RemoteConfigController::RegisterType();
    // core
    Vesmaro::Utils::RegisterType();
    EventManager::RegisterType();
    TouchHandler::RegisterType();
    GameObjectByButton::RegisterType();
    Globals::RegisterType();
    GameTimeKeeper::RegisterType();
    SpawnPoint::RegisterType();
    // Game is the class from game/core/Game.h; only the capital letter sets it apart from the
    // enclosing namespace.
    Game::RegisterType();
    LevelMapControl::RegisterType();
    MiniLevel::RegisterType();
    FinishGate::RegisterType();
    FinishPortal::RegisterType();
    ObjectCheckPoint::RegisterType();
    KeyObjectControl::RegisterType();
    CoinObject::RegisterType();
    GameManager::RegisterType();
    NormalLevelControl::RegisterType();
    // Audio.h serves this call and the next two. Audio's own call also registers the MusicMode and
    // RollingMode enums ahead of its fields, while AudioManager and AudioPlayer register a bare
    // name without fields.
    Audio::RegisterType();
    AudioManager::RegisterType();
    AudioPlayer::RegisterType();
    AudioControl::RegisterType();
    SoundEmitter::RegisterType();
    CollisionSoundEmitter::RegisterType();
    LoadingUI::RegisterType();
    TestMaps::RegisterType();
    // start-up
    DataManager::RegisterType();
    // LoadingUI is not in this group; it is registered with the core types above.
    LoadingControl::RegisterType();
    SplScenesControl::RegisterType();
    TrackingPermission::RegisterType();
    DirectStart::RegisterType();
    // play
    ConfigParams::RegisterType();
    CameraViewTrigger::RegisterType();
    OrbitCamera::RegisterType();
    BallGiro::RegisterType();
    BoardIndexRacing::RegisterType();
    BallSpinner::RegisterType();
    BallBehaviour::RegisterType();
    ValueEndGameSuperBonus::RegisterType();
    // The group comments do not follow the folders: DeveloperTools comes from game/core yet is
    // registered among the play types. Look for a call by class name rather than by its header's
    // path.
    DeveloperTools::RegisterType();
    GameRecorder::RegisterType();
    GameRecorderPlayer::RegisterType();
    TutorialRecordControl::RegisterType();
    TutorialTouchView::RegisterType();
    TutorialInterface::RegisterType();
    DestroyFollowVelocity::RegisterType();
    HammerControl::RegisterType();
    // Spellings such as this one are the class names as declared. The registered name is a
    // separate string inside RegisterType, as with "Audio" in Audio.cpp, so renaming a class and
    // renaming its registry entry are two changes.
    MoveingPlatform::RegisterType();
    PlatformHinge::RegisterType();
    PlatformBalance::RegisterType();
    Trampoline::RegisterType();
    PlatformTemporary::RegisterType();
    RollingBallSpawner::RegisterType();
    // The digit belongs to the class name; no spawner called BulletBallSpawner is registered here.
    BulletBallSpawner2::RegisterType();
    RollingBall::RegisterType();
    BulletBall::RegisterType();
    PortalEnviroment::RegisterType();
    MiniMapsPortal::RegisterType();
    AutoDeactive::RegisterType();
    RotateControl::RegisterType();
    Rotate::RegisterType();
    SkinableRotate::RegisterType();
    MaskObject::RegisterType();
    TextCollider::RegisterType();
    BallBehaviourCustom::RegisterType();
    BallGyroCustom::RegisterType();
    BallSoccerBehaviour::RegisterType();
    BallGyroSoccer::RegisterType();
    MovePlayerTest::RegisterType();
    RacingControl::RegisterType();
    BananaModeMananger::RegisterType();
    SliderRacingCtrl::RegisterType();
    SliderRacingSort::RegisterType();
    // screens
    UIControl::RegisterType();
    MenuUI::RegisterType();
    IngameUI::RegisterType();
    GameplayUI::RegisterType();
    EndGameControl::RegisterType();
    RefillUI::RegisterType();
    // services
    AdsControl::RegisterType();
    FirebaseAnalyticsControl::RegisterType();

    // These two are free functions, not static members of a component, so they fall outside the
    // RegisterType pattern. Run state is added before records.
    AddRunStateSection();
    AddRecordsSection();
    NameGenerator::RegisterType();
    // Written with its full path because the class sits in nested namespaces of its own, while its
    // neighbours are found by plain name from inside game.
    RandomGenerator::Sample::Scripts::FantasyNameGenerator::RegisterType();
    NamePreview::RegisterType();
}

}  // namespace game
