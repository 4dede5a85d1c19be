/*
 * Fills the dialog's address from one location fix and hands name, address and position on when OK
 * is pressed. Start launches LocationRoutine when location is enabled; the routine waits for the
 * service, converts the fix with GPS, builds a URL with LookupUrl, polls the transfer made by
 * StartRequest, and passes the reply through Finish and ParserAddress into the field.
 * GetLocationByLngLat takes the same path but blocks. The base address and key are static, shared
 * by every dialog, so UseSettings has to run before a lookup can be made.
 */
#include "geo/Inputs.h"

#include <pugixml.hpp>

#include <string_view>

#include "device/Network.h"
#include "device/Phone.h"
#include "device/Settings.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/NumberText.h"
#include "engine/Runtime.h"
#include "geo/GPS.h"
#include "net/CurlHttpClient.h"
#include "net/Utf8Text.h"
#include "ui/InputField.h"

namespace {

constexpr int kMaxAddressLength = 11;  // UTF-16 code units
constexpr size_t kMaxLoggedReply = 1024;  // bytes of a reply quoted in the log (a real one has ~900)

// Without a current phone the answer is false, so the blocking lookup is still tried there.
bool NotReachable() {
  return device::Phone::HasCurrent() &&
         device::Phone::Current().network().reachability() == device::NetworkReachability::NotReachable;
}

// Length of valid UTF-8 text in UTF-16 code units.
int Utf16Length(std::string_view utf8) {
  // Counting lead bytes is enough: a three-byte Chinese character adds 1, a four-byte emoji adds
  // 2.
  int n = 0;
  for (unsigned char b : utf8) {
    if ((b & 0xC0) == 0x80) continue;  // continuation byte
    n += b >= 0xF0 ? 2 : 1;            // four-byte sequences need a surrogate pair
  }
  return n;
}

// The whole text content of a node: its text and CDATA descendants in
// document order. Walks the tree without recursion, so a reply nested
// however deeply cannot exhaust the stack.
std::string InnerText(const pugi::xml_node& node) {
  // A null node has no first child and yields "", so callers can pass the result of a failed
  // search. For a node holding "x", an element with "y", then "z", the result is "xyz".
  std::string text;
  pugi::xml_node n = node.first_child();
  while (n) {
    if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) text += n.value();
    if (n.type() == pugi::node_element && n.first_child()) {
      n = n.first_child();
      continue;
    }
    // Next in document order: the next sibling of n or of its nearest
    // ancestor below `node` that has one.
    while (n && n != node && !n.next_sibling()) n = n.parent();
    // Arriving back at `node` ends the walk; going on would collect text from its siblings.
    if (!n || n == node) break;
    n = n.next_sibling();
  }
  return text;
}

// Text of the last element child named `name`; "" when there is none.
std::string ChildText(const pugi::xml_node& node, const char* name) {
  std::string text;
  // Each match overwrites the one before, so an empty last element gives "" even if an earlier one
  // had text.
  for (pugi::xml_node child = node.child(name); child; child = child.next_sibling(name)) text = InnerText(child);
  return text;
}

std::string PercentEncoded(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // The bytes are read as unsigned so that c >> 4 stays within 0..15 for non-ASCII text. '&'
  // (0x26) becomes "%26".
  for (unsigned char c : text) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~';
    if (plain) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0F]);
    }
  }
  return out;
}

void EraseAll(std::string& text, std::string_view part) {
  // An empty part would be found at the same place again and again without shortening the text,
  // and the loop would not end.
  if (part.empty()) return;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
}

}  // namespace

void Inputs::UseSettings(const device::Settings& settings) {
  // LookupUrl appends a path that begins with '/', so trailing slashes are taken off here. An
  // empty address turns lookups off.
  baseUrl_ = settings.geocoderUrl;
  while (!baseUrl_.empty() && baseUrl_.back() == '/') baseUrl_.pop_back();
  key = settings.geocoderKey;
}

void Inputs::Start() {
  // This only logs. The fix is still taken without a network, and LookupUrl tests again before a
  // request is made.
  if (NotReachable()) engine::Log::Info("[i] 1 - NetworkReachability.NotReachable");
  if (!device::Phone::HasCurrent()) {
    engine::Log::Info("[i] no location service on this device; address lookup skipped");
    HideWaiting();
  } else if (device::Phone::Current().location().isEnabledByUser()) {
    GetLocationInfo();
  } else {
    HideWaiting();
  }
  bOkClick = false;
}

void Inputs::OnOk() {
  if (bOkClick || isDestroyed()) return;
  // Set before the event is raised, so a handler that leads back here, or a second press, returns
  // at once. The position handed on is whatever is stored now: the default place until a fix has
  // been converted.
  bOkClick = true;
  if (OkInputEvent.Count() > 0)
    OkInputEvent.Invoke(_name ? _name->text() : std::string(), _address ? _address->text() : std::string(),
                        longitude, latitude);
  runtime().Destroy(gameObject());
}

void Inputs::GetLocationInfo() { StartCoroutine(LocationRoutine()); }

void Inputs::HideWaiting() {
  if (waiting) waiting->SetActive(false);
}

engine::Routine Inputs::LocationRoutine() {
  using Status = device::LocationServiceStatus;
  // The service is fetched anew at each use, so no reference to it is held across a suspension. A
  // current phone is required, which Start checks before calling GetLocationInfo.
  auto location = [] () -> device::LocationService& { return device::Phone::Current().location(); };

  engine::Log::Info("[i] GetLocationInfo()");
  location().Start();
  int budget = kLocationBudgetSeconds;
  while (location().status() == Status::Initializing && budget > 0) {
    co_await engine::WaitSeconds{1};
    --budget;
  }
  // A spent budget does not end the routine. After one more frame the status is read again, so a
  // service that came up during the fifth wait is still used.
  if (budget < 1) {
    HideWaiting();
    co_await engine::NextFrame{};
  }
  if (location().status() == Status::Failed) {
    HideWaiting();
    co_await engine::NextFrame{};
    location().Stop();
    HideWaiting();
    co_return;
  }
  // A service that has still not come up has no fix: its zeros are no place,
  // so the default place stays.
  if (location().status() != Status::Running) {
    engine::Log::Info(std::string("[i] location service ") + device::ToString(location().status()) +
                      ", no fix; the default place is kept");
    location().Stop();
    HideWaiting();
    co_return;
  }

  const device::LocationInfo fix = location().lastData();
  const GPS::Coord gcj = GPS::gps84_To_Gcj02(static_cast<double>(fix.latitude), static_cast<double>(fix.longitude));
  // Stored before the request starts, so pressing OK while the lookup runs already delivers the
  // converted position.
  latitude = static_cast<float>(gcj.lat);
  longitude = static_cast<float>(gcj.lon);
  engine::Log::Info("[i] latitude = " + engine::FormatFloat(latitude) + ", longitude = " + engine::FormatFloat(longitude));

  std::string reply;
  const std::string url = LookupUrl(longitude, latitude);
  if (!url.empty()) {
    std::unique_ptr<net::HttpTransfer> transfer = StartRequest(url, kLookupTimeoutMs);
    // The transfer is owned by this coroutine's frame, so the raw pointer in the condition stays
    // valid throughout the wait.
    net::HttpTransfer* t = transfer.get();
    co_await engine::WaitUntil{[t] { return t->Poll(); }};
    reply = Finish(*transfer);
  }
  if (!reply.empty()) {
    const std::string address = ParserAddress(reply);
    // A found address replaces whatever the user has typed in the meantime; an empty one leaves
    // the field alone.
    if (!address.empty() && _address) _address->SetText(address);
  }
  location().Stop();
  HideWaiting();
}

std::string Inputs::LookupUrl(double lng, double lat) const {
  if (NotReachable()) {
    engine::Log::Info("[i] NetworkReachability.NotReachable");
    return "";
  }
  if (baseUrl_.empty()) {
    engine::Log::Info(
        "[i] no reverse-geocoding address configured (HALVORN_GEOCODER_URL or settings.json); address lookup skipped");
    return "";
  }
  // Longitude goes first here, the reverse of the GPS functions.
  return baseUrl_ + "/v3/geocode/regeo?output=xml&key=" + PercentEncoded(key) + "&location=" +
         engine::FormatDouble(lng) + "," + engine::FormatDouble(lat);
}

std::string Inputs::GetLocationByLngLat(double lng, double lat, int timeout) {
  const std::string url = LookupUrl(lng, lat);
  return url.empty() ? std::string() : GetLocationByURL(url, timeout);
}

std::string Inputs::GetLocationByURL(const std::string& url, int timeout) {
  std::unique_ptr<net::HttpTransfer> transfer = StartRequest(url, timeout);
  // The loop has no limit of its own; it relies on the time-out given to the request.
  while (!transfer->Wait(100)) {
  }
  return Finish(*transfer);
}

std::unique_ptr<net::HttpTransfer> Inputs::StartRequest(const std::string& url, int timeout) const {
  engine::Log::Info("[i] URL = " + Masked(url));
  net::HttpRequest request;
  request.url = url;
  request.headers = {{"Content-Type", "multipart/form-data"},
                     {"Accept", "*/*"},
                     {"User-Agent", ""},
                     {"Connection", "keep-alive"}};
  request.timeoutMs = timeout;
  return net::CurlHttpClient::Shared().Start(request);
}

std::string Inputs::Finish(const net::HttpTransfer& transfer) {
  const std::string& body = transfer.reply().body;
  // Masking comes before shortening: a key lying across the cut would otherwise leave a fragment
  // that no longer matches. The returned body is unmasked, which is why ParserAddress checks for
  // the key itself.
  engine::Log::Info("[i] Result = " + Shortened(Masked(body)));
  return body;
}

std::string Inputs::Shortened(const std::string& text) {
  if (text.size() <= kMaxLoggedReply) return text;
  // text[cut] is the first byte dropped. If a three-byte character starts at 1023, byte 1024 is a
  // continuation byte, so the cut moves back to 1023 and the character goes as a whole.
  size_t cut = kMaxLoggedReply;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole characters only
  return text.substr(0, cut) + "... (" + std::to_string(text.size()) + " bytes)";
}

std::string Inputs::Masked(const std::string& text) {
  std::string out = text;
  // The value of every "key" parameter of a query, up to the next '&' or '#'.
  for (size_t at = out.find("key="); at != std::string::npos; at = out.find("key=", at + 4)) {
    // Only a parameter that starts right after '?' or '&' counts, so "monkey=" is left alone.
    // "?key=abc&x=1" becomes "?key=&x=1".
    if (at == 0 || (out[at - 1] != '?' && out[at - 1] != '&')) continue;
    const size_t from = at + 4;
    const size_t to = out.find_first_of("&#", from);
    out.erase(from, (to == std::string::npos ? out.size() : to) - from);
  }
  EraseAll(out, key);
  EraseAll(out, PercentEncoded(key));
  return out;
}

std::string Inputs::ParserAddress(const std::string& xmlData) {
  // The key is looked for in plain and percent-encoded form. An empty key has to skip the test,
  // since an empty string is found in any text and would reject every address.
  std::string address = ComposeAddress(xmlData);
  // A reply may echo the request; the key must never end up in a saved layout.
  if (!key.empty() && (address.find(key) != std::string::npos || address.find(PercentEncoded(key)) != std::string::npos)) {
    engine::Log::Info("[i] the reply's address holds the service key; no address");
    return "";
  }
  return address;
}

std::string Inputs::ComposeAddress(const std::string& xmlData) {
  // Made valid first because Utf16Length relies on well-formed UTF-8.
  const std::string text = net::ToValidUtf8(xmlData);
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
  if (!parsed) {
    engine::Log::Info(std::string("[i] the reply is not XML (") + parsed.description() + " at byte " +
                      std::to_string(parsed.offset) + "); no address");
    return "";
  }
  // A search without a match gives a null node, whose texts are "", so missing elements need no
  // checks of their own.
  const pugi::xml_node component = doc.select_node("//addressComponent").node();
  const std::string P = ChildText(component, "province");
  const std::string C = ChildText(component, "city");
  const std::string D = ChildText(component, "district");
  const std::string S = ChildText(doc.select_node("//streetNumber").node(), "street");
  const std::string N = ChildText(doc.select_node("//neighborhood").node(), "name");
  const std::string F = InnerText(doc.select_node("//formatted_address").node());

  const std::string& R = C.empty() ? P : C;
  const int r = Utf16Length(R), d = Utf16Length(D), s = Utf16Length(S);
  // The longest form that fits is taken. Lengths 3, 3 and 5 make 11 and keep all three parts; with
  // a street of 6 the region is dropped, leaving 9. The street alone is returned at any length.
  if (N.empty()) {
    if (r + d + s <= kMaxAddressLength) return R + D + S;
    if (d + s <= kMaxAddressLength) return D + S;
    return S;
  }
  // The text of the formatted address after the last occurrence of the
  // neighbourhood; a formatted address that does not name it adds nothing.
  const size_t at = F.rfind(N);
  if (at == std::string::npos) return R + N;
  const size_t k = at + N.size();
  if (k >= F.size()) return R + N;
  const std::string T = F.substr(k);
  // The neighbourhood itself is left out here. With R "City", N "Park" and F "CityParkGate 3", T
  // is "Gate 3" and 4 + 6 fits, giving "CityGate 3"; with "Gate 35B" the sum is 12 and T stands
  // alone.
  return r + Utf16Length(T) <= kMaxAddressLength ? R + T : T;
}
