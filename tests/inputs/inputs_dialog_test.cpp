/*
 * Drives the address dialog end to end on a simulated phone: a location fix is converted to
 * GCJ-02, sent to a local HTTP server and turned into the address field, and OK hands the result
 * on as an event. Each test sets up the phone and the service through the fixture, opens the
 * dialog, runs frames until the lookup has ended, then compares fields, log lines and the
 * confirmation. One server is shared by the whole suite. The service settings are static in
 * Inputs, so they are set before a dialog opens and put back to defaults after each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "device/Settings.h"
#include "device/SimulatedPhone.h"
#include "engine/NumberText.h"
#include "geo/GPS.h"
#include "geo/Inputs.h"
#include "scenes/InputsTemplate.h"
#include "support/LocalHttpServer.h"
#include "support/UiScreenFixture.h"
#include "ui/InputField.h"

namespace {

using Status = device::LocationServiceStatus;

// The server is started on this directory, so a reply fetched under /file/ can be compared with
// the same file read from disk.
const std::string kReplies = std::string(HALVORN_SOURCE_DIR) + "/tests/inputs/replies";
// Carried by the default service settings. KeyLogged searches the log for this exact text, so
// nothing else that is logged may contain it.
constexpr const char* kKey = "0123456789abcdef0123456789abcdef";
// What regeo-shanghai.xml composes to: 3 + 4 + 4 = 11 characters. It must differ from kTyped,
// because the tests tell a replaced address field from an untouched one by comparing with these
// two.
constexpr const char* kShanghaiAddress = "上海市浦东新区世纪大道";
constexpr const char* kTyped = "用户输入的地址";
// A WGS-84 fix in Shanghai, inside the box where GCJ-02 shifts it.
constexpr device::LocationInfo kFix{31.2304f, 121.4737f, 12.0f, 5.0f, 1766476800.0};

// Binary mode keeps the bytes equal to those the server sends and the dialog logs. A file that
// cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// What the confirmation event delivered. With count at 0 it was not raised, and the other fields
// are just their defaults.
struct Confirmation {
  int count = 0;
  std::string name, address;
  float longitude = 0, latitude = 0;
};

// The dialog on a simulated phone whose location service comes up after 1 s
// with kFix, and a local geocoding server that the base address points at.
class InputsTest : public uitest::Screen {
 protected:
  static void SetUpTestSuite() { server = std::make_unique<httptest::LocalHttpServer>(kReplies); }
  static void TearDownTestSuite() { server.reset(); }

  // GoogleTest builds a new fixture for each test, so start counts and switches set on the phone
  // do not carry over from one test to the next.
  device::SimulatedPhone phone{rt};

  // Prepares the good case: a fix after 1 s and a service that answers with the Shanghai reply. A
  // test then changes only the conditions it is about.
  void SetUp() override {
    uitest::Screen::SetUp();
    phone.SetLocationFix(kFix);
    phone.SetLocationInitSeconds(1.0);
    UseService(server->Url("/file/regeo-shanghai.xml"));
  }
  // The settings outlive the fixture because Inputs holds them statically; without this reset the
  // next test would start with this one's address and key.
  void TearDown() override {
    Inputs::UseSettings(device::Settings{});
    uitest::Screen::TearDown();
  }

  // Must run before the dialog opens. The dialog appends /v3/geocode/regeo and its query to the
  // base, so even a base that names a reply file is requested with that tail.
  static void UseService(const std::string& base, const std::string& key = kKey) {
    device::Settings s;
    s.geocoderUrl = base;
    s.geocoderKey = key;
    Inputs::UseSettings(s);
  }

  Inputs* OpenInputs() { return Open(scenes::InputsTemplate())->GetComponent<Inputs>(); }

  device::SimulatedLocationService& location() { return phone.simulatedLocation(); }

  // Runs frames (with a short real pause each, so the local server gets
  // time) until done() or the real-time limit.
  bool RunUntil(const std::function<bool()>& done, double limitSeconds = 20.0) {
    // Measured on the steady clock because the server answers in real time, however many frames
    // have been run meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    // The condition is tested before the deadline and before a frame, so one that already holds
    // returns true without running any.
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      rt.RunFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // The routine has ended: the service it started is stopped again and the
  // waiting indicator hidden.
  bool RunUntilLookupEnds(Inputs* inputs) {
    // Stopped alone could also describe a service that has not been started yet, so a start must
    // have been counted. The count keeps growing within a test, which is why the loops over
    // failures and phone states compare with a count taken before opening.
    return RunUntil([&] {
      return location().startCount() > 0 && location().status() == Status::Stopped && !inputs->waiting->activeSelf();
    });
  }

  // Taps the real OK button and returns what the event delivered. The tap closes the dialog, so
  // the caller must not use inputs afterwards.
  Confirmation Confirm(Inputs* inputs) {
    // Shared with the listener, which the event keeps and which may therefore live longer than
    // this call.
    auto result = std::make_shared<Confirmation>();
    inputs->OkInputEvent.Add([result](const std::string& name, const std::string& address, float lon, float lat) {
      // Counted first and passed back in below, since that assignment overwrites the whole struct;
      // a second event would leave 2 here and fail the checks for 1.
      ++result->count;
      *result = {result->count, name, address, lon, lat};
    });
    Tap(inputs->transform()->Find("Panel/OkButton")->gameObject());
    return *result;
  }

  static bool KeyLogged() {
    for (const engine::LogLine& line : engine::Log::Lines())
      if (line.text.find(kKey) != std::string::npos) return true;
    return false;
  }
  // Compares the whole line, so text after the expected end counts as a mismatch; LoggedStarting
  // is the one for prefixes.
  static bool Logged(const std::string& line) {
    for (const engine::LogLine& l : engine::Log::Lines())
      if (l.text == line) return true;
    return false;
  }
  static bool LoggedStarting(const std::string& prefix) {
    // With start position 0, rfind can match only at the beginning of the line.
    for (const engine::LogLine& l : engine::Log::Lines())
      if (l.text.rfind(prefix, 0) == 0) return true;
    return false;
  }

  // kFix in GCJ-02, as floats.
  static float GcjLatitude() {
    // Converted in double precision from the float fix and narrowed last. The tests compare the
    // dialog's floats with this exactly, without a tolerance.
    return static_cast<float>(GPS::gps84_To_Gcj02(kFix.latitude, kFix.longitude).lat);
  }
  static float GcjLongitude() {
    return static_cast<float>(GPS::gps84_To_Gcj02(kFix.latitude, kFix.longitude).lon);
  }

  static inline std::unique_ptr<httptest::LocalHttpServer> server;
};

TEST_F(InputsTest, AGoodReplyFillsTheAddressAndOkHandsOnNameAddressAndPlace) {
  Inputs* inputs = OpenInputs();
  rt.RunFrames(1);
  EXPECT_TRUE(inputs->waiting->activeSelf()) << "visible while the lookup runs";
  inputs->_name->SetText("主卧");
  inputs->_address->SetText(kTyped);  // typed before the reply: the lookup replaces it

  ASSERT_TRUE(RunUntilLookupEnds(inputs));
  EXPECT_EQ(inputs->_address->text(), kShanghaiAddress);
  EXPECT_EQ(inputs->latitude, GcjLatitude());
  EXPECT_EQ(inputs->longitude, GcjLongitude());
  EXPECT_NE(inputs->latitude, kFix.latitude) << "the fix is shifted to GCJ-02";

  const std::string base = server->Url("/file/regeo-shanghai.xml");
  // The URL line shows the digits of the narrowed floats widened again, not those of the double
  // conversion result, and an empty key parameter.
  const std::vector<std::string> expected = {
      "[i] GetLocationInfo()",
      "[i] latitude = " + engine::FormatFloat(GcjLatitude()) + ", longitude = " + engine::FormatFloat(GcjLongitude()),
      "[i] URL = " + base + "/v3/geocode/regeo?output=xml&key=&location=" + engine::FormatDouble(GcjLongitude()) +
          "," + engine::FormatDouble(GcjLatitude()),
      "[i] Result = " + ReadFile(kReplies + "/regeo-shanghai.xml"),
  };
  // Only lines tagged [i] are kept, but all of those and in order, so an extra, missing or swapped
  // one fails the comparison.
  std::vector<std::string> lines;
  for (const std::string& line : LinesSince(0))
    if (line.rfind("[i] ", 0) == 0) lines.push_back(line);
  EXPECT_EQ(lines, expected);
  EXPECT_FALSE(KeyLogged());

  const Confirmation c = Confirm(inputs);
  EXPECT_EQ(c.count, 1);
  EXPECT_EQ(c.name, "主卧");
  EXPECT_EQ(c.address, kShanghaiAddress);
  EXPECT_EQ(c.longitude, GcjLongitude());
  EXPECT_EQ(c.latitude, GcjLatitude());
  EXPECT_EQ(rt.Find("Inputs"), nullptr) << "OK closes the dialog";
}

// The server echoes the request back, so the test sees what was sent; the
// log shows the same exchange with the key left out.
TEST_F(InputsTest, TheRequestCarriesTheKeyAndThePlaceInTheServiceFormat) {
  struct Case {
    const char* name;
    std::string key;
    std::string sentQuery;
  };
  // The key is percent-encoded: &, = and the comma become %26, %3D and %2C, so the second key
  // stays one parameter value. The comma between the coordinates is sent as it is. 114.40957f
  // widened to double and written with 15 significant digits gives 114.409568786621.
  const Case cases[] = {
      {"a key of the service's form", kKey,
       std::string("output=xml&key=") + kKey + "&location=114.409568786621,30.4609928131104"},
      {"a key cannot add query parameters", "ab&location=0,0",
       "output=xml&key=ab%26location%3D0%2C0&location=114.409568786621,30.4609928131104"},
  };
  for (const Case& c : cases) {
    engine::Log::ClearLines();
    UseService(server->Url("/echo/"), c.key);  // a trailing slash is not doubled
    // With location off the dialog starts no lookup of its own, so the exchange in the log is that
    // of the direct call below.
    phone.SetLocationEnabledByUser(false);
    Inputs* inputs = OpenInputs();
    const std::string reply =
        inputs->GetLocationByLngLat(static_cast<double>(114.40957f), static_cast<double>(30.460993f), 5000);
    EXPECT_EQ(reply.rfind("GET /echo/v3/geocode/regeo?" + c.sentQuery + " HTTP/1.1\n", 0), 0u) << c.name << "\n" << reply;
    for (const char* header : {"\nContent-Type: multipart/form-data", "\nAccept: */*", "\nUser-Agent: \n",
                               "\nConnection: keep-alive"})
      EXPECT_NE(reply.find(header), std::string::npos) << c.name << ": " << header;

    const std::string loggedUrl = server->Url("/echo/v3/geocode/regeo?output=xml&key=&location=114.409568786621,30.4609928131104");
    EXPECT_TRUE(Logged("[i] URL = " + loggedUrl)) << c.name;
    EXPECT_TRUE(LoggedStarting("[i] Result = GET /echo/v3/geocode/regeo?output=xml&key=&location=")) << c.name;
    for (const engine::LogLine& line : engine::Log::Lines())
      EXPECT_EQ(line.text.find(c.key), std::string::npos) << c.name << ": " << line.text;
    // This test does not tap OK, so it removes the dialog itself before the next case opens
    // another.
    rt.DestroyImmediate(inputs->gameObject());
  }
}

TEST_F(InputsTest, FailedLookupsEndNormallyWithTheAddressAsTyped) {
  struct Case {
    const char* name;
    std::string base;
    std::string result;  // the logged reply
  };
  // In the first three cases no reply is usable and the logged result is empty. In the last two a
  // reply arrives and is logged whole, yet gives no address. The typed text has to survive both
  // kinds.
  const Case cases[] = {
      {"error status", server->Url("/status/500"), ""},
      {"connection dropped", server->Url("/drop"), ""},
      {"nothing listening", "http://127.0.0.1:" + std::to_string(httptest::ClosedPort()), ""},
      {"a reply that is not XML", server->Url("/file/not-xml.txt"), ReadFile(kReplies + "/not-xml.txt")},
      {"a reply without an address", server->Url("/file/no-address.xml"), ReadFile(kReplies + "/no-address.xml")},
  };
  for (const Case& c : cases) {
    engine::Log::ClearLines();
    UseService(c.base);
    // Earlier cases have already started the service, so the wait below needs a start beyond this
    // number.
    const int starts = location().startCount();
    Inputs* inputs = OpenInputs();
    rt.RunFrames(1);
    inputs->_address->SetText(kTyped);
    ASSERT_TRUE(RunUntil([&] {
      return location().startCount() > starts && location().status() == Status::Stopped &&
             !inputs->waiting->activeSelf();
    })) << c.name;
    EXPECT_EQ(inputs->_address->text(), kTyped) << c.name;
    EXPECT_TRUE(Logged("[i] Result = " + c.result)) << c.name;
    EXPECT_FALSE(KeyLogged()) << c.name;
    // OK also closes the dialog, which leaves the screen free for the next case.
    const Confirmation confirmed = Confirm(inputs);
    EXPECT_EQ(confirmed.address, kTyped) << c.name;
    EXPECT_EQ(confirmed.longitude, GcjLongitude()) << c.name << ": the fix itself arrived";
    EXPECT_EQ(confirmed.latitude, GcjLatitude()) << c.name;
  }
}

// A reply past the network limit is a failed lookup; a long reply within it
// is logged only by its start and its size.
TEST_F(InputsTest, LongRepliesAreCutInTheLogAndTooLongOnesFail) {
  struct Case {
    const char* name;
    std::string path;
    std::string logged;
  };
  // The network limit lies between the first two sizes, 100,000 and 2,097,152 bytes. The endless
  // stream never completes, so it has to be given up while it is being received.
  const Case cases[] = {
      {"100 kB: logged by its start", "/big/100000", "[i] Result = <r>xxx"},
      {"2 MiB: past the limit, nothing to log", "/big/2097152", "[i] Result = "},
      {"an endless stream", "/endless", "[i] Result = "},
  };
  for (const Case& c : cases) {
    engine::Log::ClearLines();
    UseService(server->Url(c.path));
    Inputs* inputs = OpenInputs();
    rt.RunFrames(1);
    inputs->_address->SetText(kTyped);
    ASSERT_TRUE(RunUntilLookupEnds(inputs)) << c.name;
    EXPECT_EQ(inputs->_address->text(), kTyped) << c.name;
    // Guards the loop below: if no result line were logged at all, its checks would not run and
    // the case would pass unnoticed.
    bool found = false;
    for (const engine::LogLine& line : engine::Log::Lines()) {
      if (line.text.rfind("[i] Result = ", 0) != 0) continue;
      found = true;
      EXPECT_EQ(line.text.rfind(c.logged, 0), 0u) << c.name;
      // Bounds the prefix, the shown start and the size note together; the 100,000-byte reply
      // logged whole would be about ninety times longer.
      EXPECT_LT(line.text.size(), 1100u) << c.name;
    }
    EXPECT_TRUE(found) << c.name;
    Confirm(inputs);
  }
}

// The request does not hold up the frames: they go on while the server
// keeps it waiting, until the 10 s time-out gives up on it.
TEST_F(InputsTest, ASlowServiceHitsTheTenSecondTimeOutWhileFramesGoOn) {
  // The times are staggered: the 10 s time-out comes before the server's answer at 15 s, and both
  // lie within the 20 s that RunUntil allows.
  UseService(server->Url("/slow/15000"));
  Inputs* inputs = OpenInputs();
  rt.RunFrames(1);
  inputs->_address->SetText(kTyped);
  ASSERT_TRUE(RunUntil([] { return LoggedStarting("[i] URL = "); }));
  const long frameAtRequest = rt.clock().frameCount;
  // Taken once the URL line is in the log, so the second spent on the location fix is not counted.
  // Detecting the line can lag a little behind the sending, hence the lower bound of 9.5 s instead
  // of 10.
  const auto sent = std::chrono::steady_clock::now();
  ASSERT_TRUE(RunUntilLookupEnds(inputs));
  const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
  EXPECT_GE(waited, 9.5) << "gave up before the 10 s time-out";
  EXPECT_GT(rt.clock().frameCount - frameAtRequest, 100) << "frames ran while the request was out";
  EXPECT_TRUE(Logged("[i] Result = "));
  EXPECT_TRUE(LoggedStarting("net: GET failed: Timeout"));
  EXPECT_EQ(inputs->_address->text(), kTyped);
}

TEST_F(InputsTest, OkWhileTheRequestIsOutConfirmsAtOnceAndDropsTheRequest) {
  UseService(server->Url("/slow/2000"));
  Inputs* inputs = OpenInputs();
  rt.RunFrames(1);
  inputs->_name->SetText("书房");
  inputs->_address->SetText(kTyped);
  ASSERT_TRUE(RunUntil([] { return LoggedStarting("[i] URL = "); }));
  EXPECT_TRUE(inputs->waiting->activeSelf());

  // The fix is converted before the request goes out, so OK already hands on the shifted place
  // although the address is still the typed one.
  const Confirmation c = Confirm(inputs);
  EXPECT_EQ(c.count, 1);
  EXPECT_EQ(c.name, "书房");
  EXPECT_EQ(c.address, kTyped);
  EXPECT_EQ(c.longitude, GcjLongitude());
  EXPECT_EQ(c.latitude, GcjLatitude());
  EXPECT_EQ(rt.Find("Inputs"), nullptr);

  // Past the moment the server answers.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(2500);
  // Its result is not needed: the call only keeps frames running, so that a reply still being
  // handled would show up in the log.
  RunUntil([&] { return std::chrono::steady_clock::now() > until; });
  EXPECT_FALSE(LoggedStarting("[i] Result")) << "the abandoned request reports nothing";
  EXPECT_EQ(location().status(), Status::Running) << "left on for plane discovery to stop with the scene";
}

TEST_F(InputsTest, LocationAndNetworkStatesDecidePlaceAndLookup) {
  const double never = std::numeric_limits<double>::infinity();
  const float defaultLon = 114.40957f, defaultLat = 30.460993f;
  struct Case {
    const char* name;
    bool enabled;
    double initSeconds;
    bool fails;
    bool reachable;
    bool configured;
    bool started;             // the location routine ran
    bool converted;           // the fix replaced the default place
    std::string address;      // after the lookup
    std::vector<std::string> logged;
    bool requested;           // a request went out
  };
  // The columns follow the stages of the routine, and a late stage can fail without undoing an
  // earlier one. With the network unreachable, for example, the service is started and the fix
  // converted, but no request goes out and the typed address stays.
  const Case cases[] = {
      {"location services off", false, 1.0, false, true, true, false, false, kTyped, {}, false},
      {"service fails", true, 1.0, true, true, true, true, false, kTyped, {"[i] GetLocationInfo()"}, false},
      {"service comes up after 3 s", true, 3.0, false, true, true, true, true, kShanghaiAddress, {}, true},
      {"service comes up as the 5 s run out", true, 5.0, false, true, true, true, true, kShanghaiAddress, {}, true},
      {"service never comes up: no fix, the default place stays", true, never, false, true, true, true, false, kTyped,
       {"[i] location service Initializing, no fix; the default place is kept"}, false},
      {"network not reachable", true, 1.0, false, false, true, true, true, kTyped,
       {"[i] 1 - NetworkReachability.NotReachable", "[i] NetworkReachability.NotReachable"}, false},
      {"no service address configured", true, 1.0, false, true, false, true, true, kTyped,
       {"[i] no reverse-geocoding address configured (HALVORN_GEOCODER_URL or settings.json); address lookup skipped"},
       false},
  };
  for (const Case& c : cases) {
    engine::Log::ClearLines();
    phone.SetLocationEnabledByUser(c.enabled);
    phone.SetLocationInitSeconds(c.initSeconds);
    phone.SetLocationFailsToStart(c.fails);
    phone.SetReachability(c.reachable ? device::NetworkReachability::ReachableViaLocalAreaNetwork
                                      : device::NetworkReachability::NotReachable);
    UseService(c.configured ? server->Url("/file/regeo-shanghai.xml") : "");
    const int starts = location().startCount();

    Inputs* inputs = OpenInputs();
    rt.RunFrames(1);
    inputs->_address->SetText(kTyped);
    if (c.started) {
      ASSERT_TRUE(RunUntil([&] {
        return location().startCount() > starts && location().status() == Status::Stopped &&
               !inputs->waiting->activeSelf();
      })) << c.name;
    } else {
      // Without a start there is no stop to wait for. Six seconds outlast the 5 s given to the
      // service, so a start that was merely delayed would be noticed.
      rt.RunFor(6.0f);
      EXPECT_EQ(location().startCount(), starts) << c.name;
      EXPECT_FALSE(LoggedStarting("[i] GetLocationInfo()")) << c.name;
    }
    EXPECT_FALSE(inputs->waiting->activeSelf()) << c.name;
    EXPECT_EQ(inputs->_address->text(), c.address) << c.name;
    for (const std::string& line : c.logged) EXPECT_TRUE(Logged(line)) << c.name << ": " << line;
    EXPECT_EQ(LoggedStarting("[i] URL = "), c.requested) << c.name;
    EXPECT_FALSE(KeyLogged()) << c.name;

    const Confirmation confirmed = Confirm(inputs);
    EXPECT_EQ(confirmed.count, 1) << c.name;
    // The default place is handed on exactly as it stands, without a shift to GCJ-02; only a fix
    // from the phone is converted.
    EXPECT_EQ(confirmed.longitude, c.converted ? GcjLongitude() : defaultLon) << c.name;
    EXPECT_EQ(confirmed.latitude, c.converted ? GcjLatitude() : defaultLat) << c.name;
  }
}

TEST_F(InputsTest, WaitingStaysUpForTheFiveSecondsTheServiceIsGiven) {
  phone.SetLocationInitSeconds(std::numeric_limits<double>::infinity());
  Inputs* inputs = OpenInputs();
  // The two runs bracket the limit: 4.8 s is still inside the 5 s, and 4.8 + 0.4 = 5.2 s is past
  // it.
  rt.RunFor(4.8f);
  EXPECT_TRUE(inputs->waiting->activeSelf());
  EXPECT_EQ(location().status(), Status::Initializing);
  rt.RunFor(0.4f);
  EXPECT_FALSE(inputs->waiting->activeSelf());
  EXPECT_EQ(location().status(), Status::Stopped);
}

TEST_F(InputsTest, OkRaisesTheConfirmationOnceAndCancelNever) {
  // Confirmed before the fix: the default place goes on.
  Inputs* inputs = OpenInputs();
  rt.RunFrames(1);
  int raised = 0;
  float lon = 0, lat = 0;
  inputs->OkInputEvent.Add([&](const std::string&, const std::string&, float longitude, float latitude) {
    ++raised;
    lon = longitude;
    lat = latitude;
  });
  engine::GameObject* ok = inputs->transform()->Find("Panel/OkButton")->gameObject();
  // The first call decides: neither the repeated OK nor the Cancel after it may raise the event
  // again, so raised stays at 1.
  inputs->OnOk();
  inputs->OnOk();  // a second tap in the same frame
  inputs->OnCancel();
  Tap(ok);  // and one on the button, which is gone by now
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(lon, 114.40957f);
  EXPECT_EQ(lat, 30.460993f);
  EXPECT_EQ(rt.Find("Inputs"), nullptr);

  Inputs* cancelled = OpenInputs();
  rt.RunFrames(1);
  int confirmations = 0;
  cancelled->OkInputEvent.Add([&](const std::string&, const std::string&, float, float) { ++confirmations; });
  Tap(cancelled->transform()->Find("Panel/CancelButton")->gameObject());
  cancelled = nullptr;
  EXPECT_EQ(rt.Find("Inputs"), nullptr);
  // A second dialog that is confirmed shows that the listener belonged to the cancelled instance
  // and was not carried over to the next one.
  Inputs* other = OpenInputs();
  rt.RunFrames(1);
  other->OnOk();
  EXPECT_EQ(confirmations, 0) << "Cancel closes without confirming";
}

}  // namespace
