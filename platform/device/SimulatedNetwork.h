#pragma once
// Network reachability as the simulated phone's switch sets it. The default
// is a local area network (Wi-Fi).

#include "device/Network.h"

namespace device {

class SimulatedNetwork : public Network {
 public:
  NetworkReachability reachability() const override { return reachability_; }
  void SetReachability(NetworkReachability reachability) { reachability_ = reachability; }

 private:
  NetworkReachability reachability_ = NetworkReachability::ReachableViaLocalAreaNetwork;
};

}  // namespace device
