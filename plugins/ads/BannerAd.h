#pragma once
// Native side of the banner-ad plug-in, Java class "com.nimbrel.ads.BannerAd":
//
//   void Init(String appId, String placementId, String extra)
//   void ShowBannerAd(int gravity)     1: top of the screen, 0: bottom
//   void DestroyBannerAd()
//
// There is no advert network here: the banner is a house banner, a UI
// element on a canvas of its own ("BannerAd Canvas", above the app's
// canvases), 320 x 50 density-independent pixels, centred at the top or
// bottom edge. It does not catch taps.
//
// Failures (thrown as bridge::JavaException, as the Java side would):
//  - Init with an app id that is not 10 decimal digits, or a placement id
//    that is not 16: java.lang.IllegalArgumentException (the ids themselves
//    are never put into messages or the log);
//  - ShowBannerAd before a successful Init, or without an engine runtime:
//    java.lang.IllegalStateException;
//  - ShowBannerAd with a gravity other than 0 or 1: IllegalArgumentException.
// Showing again while shown moves the one banner; destroying without a banner
// does nothing. The banner lives in the current engine::Runtime; destroying
// it there (or tearing the runtime down) is noticed.

#include <string>

namespace engine {
class GameObject;
}

namespace ads {

class BannerView;

class BannerAd {
 public:
  static constexpr const char* kJavaClass = "com.nimbrel.ads.BannerAd";
  static constexpr int kGravityBottom = 0;
  static constexpr int kGravityTop = 1;
  static constexpr const char* kCanvasName = "BannerAd Canvas";
  static constexpr const char* kBannerName = "BannerAd";

  BannerAd() = default;
  BannerAd(const BannerAd&) = delete;
  BannerAd& operator=(const BannerAd&) = delete;
  ~BannerAd();

  void Init(const std::string& appId, const std::string& placementId, const std::string& extra);
  void ShowBannerAd(int gravity);
  void DestroyBannerAd();

  bool initialised() const { return initialised_; }
  // The banner element while shown, else null.
  engine::GameObject* banner() const;

 private:
  friend class BannerView;
  void BannerGone() { view_ = nullptr; }
  void Place(int gravity);

  bool initialised_ = false;
  BannerView* view_ = nullptr;  // on the banner's canvas object
};

}  // namespace ads
