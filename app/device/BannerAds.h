#pragma once
// Shows and removes the banner advert through the banner-ad plug-in
// ("com.nimbrel.ads.BannerAd") over the Java bridge. Class-wide only: the
// start screen and the measuring screen's scanning stage call showBanner when
// they open and destroyBanner when the user moves on.
//
// The ad app id (10 digits) and banner placement id (16 digits) come from the
// app's settings, handed over once at start-up with UseSettings; they are
// passed to the plug-in's "Init" on every show and never logged.
//
// Failures: bridge failures (missing class, a call the plug-in rejects, such
// as ids of the wrong form) are not caught and reach the caller. With no ids
// configured at all, showBanner logs one warning and shows nothing, so a
// build without advert settings still runs its screens.
// Main thread only; each plug-in call is synchronous.

#include <string>

#include "bridge/JavaObject.h"

namespace device {
struct Settings;
}

class BannerAds {
 public:
  static constexpr const char* kPluginClass = "com.nimbrel.ads.BannerAd";

  // The plug-in instance, made on first use and kept.
  static inline bridge::JavaObject obj;

  // gravity 1: top of the screen, 0: bottom (the plug-in places it).
  static void showBanner(int gravity);
  static void destroyBanner();

  // Takes the advert ids from the settings; later shows use them.
  static void UseSettings(const device::Settings& settings);

 private:
  static void CreateIfNeeded();

  static inline std::string appId_;
  static inline std::string bannerId_;
};
