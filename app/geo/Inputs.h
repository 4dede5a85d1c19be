#pragma once
// The name and address dialog, a kind of Dialog. The user types a layout
// name; the address field is filled in from one location fix, converted to
// GCJ-02 and looked up with the reverse-geocoding service (HTTP GET, XML
// reply). OK raises OkInputEvent once with name, address, longitude and
// latitude, then destroys the dialog; Cancel (Dialog::OnCancel) only closes.
//
// Start-up: one log line when the network is not reachable; the location
// routine starts when the user has location services on, otherwise
// `waiting` is hidden at once and the default place is handed on.
//
// The location routine waits up to 5 s (scaled time) for the location
// service, reads the fix only once the service is running, and sends the
// request. The request does not block the frame: the routine polls it once
// a frame until the reply or the 10 s time-out, so OK and Cancel work while
// it runs. Any failure (service failed or never came up, network not
// reachable, no service address configured, request failed, reply without a
// usable address) leaves the address as typed and hides `waiting`. The
// location service is stopped when the routine ends; destroying the dialog
// ends the routine wherever it stands and leaves the service to plane
// discovery, which stops it with the scene.
//
// The service's base address and access key are configuration values, given
// once with UseSettings. The key never reaches the log: logged URLs leave
// its value out and logged replies have it removed.
//
// All references are set by the dialog template; the dialog owns none of
// them. Main thread only.

#include <memory>
#include <string>

#include "common/Dialog.h"
#include "engine/Event.h"
#include "engine/Routine.h"

namespace device {
struct Settings;
}
namespace engine {
class GameObject;
}
namespace net {
class HttpTransfer;
}
namespace ui {
class InputField;
}

class Inputs : public Dialog {
 public:
  // name, address, longitude, latitude
  using InputOkDelegate = engine::Event<const std::string&, const std::string&, float, float>;

  static constexpr int kLookupTimeoutMs = 10000;
  static constexpr int kLocationBudgetSeconds = 5;

  ui::InputField* _name = nullptr;
  ui::InputField* _address = nullptr;
  engine::GameObject* waiting = nullptr;  // visible while the lookup runs
  InputOkDelegate OkInputEvent;
  bool bOkClick = false;
  float latitude = 30.460993f;  // degrees; GCJ-02 after a fix
  float longitude = 114.40957f;

  void Start() override;
  // The OK button: raises OkInputEvent (once, however often it is pressed)
  // and destroys the dialog.
  void OnOk();
  // Starts the location routine.
  void GetLocationInfo();
  // The reply text of the service for the point, or "" (not reachable, no
  // service address configured, request failed). Blocks until the reply or
  // `timeout` milliseconds; the routine itself uses the non-blocking form.
  std::string GetLocationByLngLat(double lng, double lat, int timeout);
  // The response body, or "" on any failure. Blocks like GetLocationByLngLat.
  std::string GetLocationByURL(const std::string& url, int timeout);
  // The short address composed from a reply; "" when the reply is not XML,
  // yields nothing, or the address would hold the configured key. Lengths
  // are counted in UTF-16 code units.
  static std::string ParserAddress(const std::string& xmlData);

  // Takes the service's base address and key from the settings.
  static void UseSettings(const device::Settings& settings);

 private:
  engine::Routine LocationRoutine();
  // The URL for the point, or "" (with a log line) when no lookup can be made.
  std::string LookupUrl(double lng, double lat) const;
  // Logs the URL (key left out) and sends the GET with the service's headers.
  std::unique_ptr<net::HttpTransfer> StartRequest(const std::string& url, int timeout) const;
  // Logs "[i] Result = " with the reply (key left out); the body, "" on failure.
  static std::string Finish(const net::HttpTransfer& transfer);
  // text with the key left out: the value of a "key" query parameter and
  // any other occurrence of the configured key.
  static std::string Masked(const std::string& text);
  // text cut to a short length for the log, with its full size appended.
  static std::string Shortened(const std::string& text);
  // The address composition rules of ParserAddress, before the key check.
  static std::string ComposeAddress(const std::string& xmlData);
  void HideWaiting();

  static inline std::string baseUrl_;  // scheme and host, no trailing '/'
  // The service's access key (32 lower-case hex characters), percent-encoded
  // into the query so that no value can add parameters.
  static inline std::string key;
};
