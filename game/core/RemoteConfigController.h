#pragma once
// RemoteConfigController: fetches the game's remote configuration once at start-up and copies its
// ten keys into fields: six advertising records, the lucky wheel's settings, two switches of the
// home screen and the banner's kind. What the service does not deliver stays as set with the
// scene. The start-up scene waits for isInit, which the first attempt sets however it ends; after
// a failed attempt the next regained focus fetches again and has the advertising service re-read
// its records. It also owns the start-up dependency check, after which analytics counts as ready.
// Every continuation runs on the main thread.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/services/ConfigValue.h"

namespace game {

class RemoteConfigController : public engine::Behaviour {
  public:
    static void RegisterType();
    // Set when the object is created; absent before.
    static engine::Ref<RemoteConfigController> instance();
    // The instance, created on an object of its own when there is none.
    static engine::Ref<RemoteConfigController> GetInstance();

    void Awake() override;
    void Start() override;
    void OnApplicationFocus(bool focus) override;

    // The initial attempt: the dependency check, then a fetch; the start-up scene calls it once.
    void Init();
    // The retry after a failed attempt, begun when the app regains focus.
    void Reinit();
    void InitData();
    void Fetch();
    void ReFetch();
    // The service's value of a key.
    static engine::services::ConfigValue GetValue(const std::string& key);
    // Copy the ten keys into the fields; only the first sets isInit.
    void RefrectProperties();
    void RefrectPropertiesAgain();
    bool CheckInit() const { return isInit; }
    // Whether a fetch succeeded or no attempt is under way.
    bool CheckFetch() const { return IsFetch || !isFetching; }
    void SetDefaultValue() {}
    void LoadDefaultValue() {}
    void SaveValue() {}
    void TestAuth() {}

    const std::string& Ads_config() const { return ads_config; }
    const std::string& Spin_config() const { return spin_config; }
    int IndexOpenMode() const { return indexOpenMode; }
    void SetIndexOpenMode(int v) { indexOpenMode = v; }
    const std::string& My_mediation() const { return my_mediation; }
    void SetMy_mediation(const std::string& v) { my_mediation = v; }
    const std::string& My_mediation_native() const { return my_mediation_native; }
    void SetMy_mediation_native(const std::string& v) { my_mediation_native = v; }
    const std::string& Native_config_endgame() const { return native_config_endgame; }
    void SetNative_config_endgame(const std::string& v) { native_config_endgame = v; }
    int Adaptive_banner() const { return adaptive_banner; }
    void SetAdaptive_banner(int v) { adaptive_banner = v; }
    int Event_Noel() const { return event_Noel; }
    void SetEvent_Noel(int v) { event_Noel = v; }
    const std::string& Collap_Banner() const { return collap_Banner; }
    void SetCollap_Banner(const std::string& v) { collap_Banner = v; }
    const std::string& Collap_Banner_New() const { return collap_Banner_New; }
    void SetCollap_Banner_New(const std::string& v) { collap_Banner_New = v; }

    // A fetch has completed successfully.
    bool IsFetch = false;
    // The initial attempt has finished, successfully or not; never cleared.
    bool isInit = false;
    // An attempt is under way; true from construction until the initial attempt ends.
    bool isFetching = true;
    // The component has begun running; focus events before that are ignored.
    bool isStart = false;

  private:
    // What a completed (or, after an earlier success, a failed) fetch goes on with: activation,
    // not awaited, and the copy.
    void AfterFetch(bool retry);
    void CopyKeys();
    void CopyText(const char* key, std::string& field);
    void CopyInteger(const char* key, int& field);

    // Set with the scene: what the game uses whenever the service gives nothing better.
    std::string my_mediation;
    std::string my_mediation_native;
    std::string ads_config;
    std::string spin_config;
    std::string native_config_endgame;
    int adaptive_banner = 0;
    int indexOpenMode = 0;
    int event_Noel = 0;
    std::string collap_Banner;
    std::string collap_Banner_New;
};

}  // namespace game
