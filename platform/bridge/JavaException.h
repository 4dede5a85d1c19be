#pragma once
// The bridge's failure, as the phone's Java bridge raises it: a missing
// class, a missing method or signature, or an exception thrown by the Java
// side. what() starts with the Java exception class, e.g.
// "java.lang.ClassNotFoundException: com.nimbrel.ads.BannerAd".

#include <stdexcept>
#include <string>

namespace bridge {

class JavaException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace bridge
