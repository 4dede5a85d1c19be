#pragma once
// Whether, and how, the phone can reach the internet right now. Says nothing
// about a particular host: a request can still fail while reachable.

namespace device {

enum class NetworkReachability {
  NotReachable = 0,
  ReachableViaCarrierDataNetwork = 1,
  ReachableViaLocalAreaNetwork = 2,
};

// "NotReachable", "ReachableViaCarrierDataNetwork", "ReachableViaLocalAreaNetwork".
const char* ToString(NetworkReachability reachability);

class Network {
 public:
  virtual ~Network() = default;
  virtual NetworkReachability reachability() const = 0;
};

}  // namespace device
