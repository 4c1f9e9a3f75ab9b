#pragma once
// Network: whether the device can reach any network. Here it is the `network.reachable`
// setting, so runs can play offline on purpose; uploads wait while it is false.
namespace engine::services {

class Network {
  public:
    static bool IsReachable();
};

}  // namespace engine::services
