#pragma once
// Network reachability in the browser: navigator.onLine, which the page
// reports at start and on each online/offline event. The browser does not
// say which kind of network; a reachable one counts as the local network.

#include "device/Network.h"

namespace web {

class WebNetwork : public device::Network {
 public:
  device::NetworkReachability reachability() const override {
    return online_ ? device::NetworkReachability::ReachableViaLocalAreaNetwork
                   : device::NetworkReachability::NotReachable;
  }
  void SetOnline(bool online) { online_ = online; }

 private:
  bool online_ = true;
};

}  // namespace web
