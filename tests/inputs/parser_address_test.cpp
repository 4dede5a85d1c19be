/*
 * Checks how Inputs::ParserAddress turns a geocoding reply into a short address, without dialog or
 * network. Replies come from files, from a builder with the relevant fields, or from small
 * hand-written XML. The tables cover which fields are chosen and how they are shortened, how nodes
 * and text are found, and input that must give an empty address. The parser also consults the
 * service key in the static settings of Inputs, so the test that sets one resets it at the end.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "device/Settings.h"
#include "engine/Log.h"
#include "geo/Inputs.h"

namespace {

// A file that cannot be opened yields an empty string, which the parser then treats as a reply
// that is not XML.
std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(HALVORN_SOURCE_DIR) + "/tests/inputs/replies/" + name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A reply in the service's shape with the fields the address is made of.
std::string Reply(const std::string& province, const std::string& city, const std::string& district,
                  const std::string& street, const std::string& neighborhood, const std::string& formatted) {
  // Arguments are inserted without escaping, so they must be valid XML text. Country, township,
  // neighbourhood type and house number are fixed and appear in no expected address as fields of
  // their own; a parser that picked them up would fail the table.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><response><status>1</status><regeocode>"
         "<formatted_address>" + formatted + "</formatted_address>"
         "<addressComponent><country>中国</country><province>" + province + "</province><city>" + city +
         "</city><district>" + district + "</district><township>某街道</township>"
         "<neighborhood><name>" + neighborhood + "</name><type>住宅区</type></neighborhood>"
         "<streetNumber><street>" + street + "</street><number>1号</number></streetNumber>"
         "</addressComponent></regeocode></response>";
}

// Lengths count UTF-16 code units: the limit is 11, "𠀾" (U+2003E) counts 2.
TEST(ParserAddress, ComposesTheShortAddressFromTheReplyFields) {
  struct Case {
    const char* name;
    std::string reply;
    std::string address;
  };
  // Without a neighbourhood, leading parts are dropped until the rest fits: 3 + 3 + 6 = 12 is too
  // long, so the city goes and 9 units remain. With one, the city is joined to the text after its
  // last occurrence in the formatted address. For 光谷街道光谷广场 that is 广场; the first occurrence would
  // have left 街道光谷广场.
  const Case cases[] = {
      {"municipality sample: empty city, province instead, 3 + 4 + 4 = 11 fits",
       Fixture("regeo-shanghai.xml"), "上海市浦东新区世纪大道"},
      {"no city: province + district + street, 10 units",
       Reply("上海市", "", "黄浦区", "南京东路", "", "上海市黄浦区南京东路1号"), "上海市黄浦区南京东路"},
      {"city wins over province; 12 units: district + street (9)",
       Reply("湖北省", "武汉市", "洪山区", "光谷大道南段", "", ""), "洪山区光谷大道南段"},
      {"district + street of 12 units: street alone",
       Reply("湖北省", "武汉市", "东湖新技术开发区", "高新大道", "", ""), "高新大道"},
      {"code units, not characters or bytes: 5 + 3 + 4 = 12 units",
       Reply("𠀾𠀾市", "", "江夏区", "文化大道", "", ""), "江夏区文化大道"},
      {"neighbourhood at the end of the formatted address: city + neighbourhood",
       Reply("湖北省", "武汉市", "洪山区", "关山大道", "光谷软件园", "湖北省武汉市洪山区光谷软件园"),
       "武汉市光谷软件园"},
      {"text after the neighbourhood, 3 + 5 fits: city + that text",
       Reply("湖北省", "武汉市", "洪山区", "关山大道", "光谷软件园", "湖北省武汉市洪山区光谷软件园A区3栋"),
       "武汉市A区3栋"},
      {"text after the neighbourhood, 3 + 11 is too long: that text alone",
       Reply("湖北省", "武汉市", "洪山区", "关山大道", "光谷软件园", "湖北省武汉市洪山区光谷软件园关山大道一号A座十八楼"),
       "关山大道一号A座十八楼"},
      {"the last occurrence of the neighbourhood counts",
       Reply("湖北省", "武汉市", "洪山区", "关山大道", "光谷", "湖北省武汉市光谷街道光谷广场"), "武汉市广场"},
      {"no city or province: neighbourhood alone",
       Reply("", "", "洪山区", "关山大道", "光谷软件园", "光谷软件园"), "光谷软件园"},
      {"a formatted address that does not name the neighbourhood adds no fragment of itself",
       Reply("湖北省", "武汉市", "洪山区", "关山大道", "光谷软件园", "湖北省武汉市洪山区关山大道1号"),
       "武汉市光谷软件园"},
      {"neighbourhood without a formatted address",
       Reply("湖北省", "武汉市", "洪山区", "关山大道", "光谷软件园", ""), "武汉市光谷软件园"},
      {"nothing to compose", Reply("", "", "", "", "", "中国"), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Inputs::ParserAddress(c.reply), c.address) << c.name;
}

TEST(ParserAddress, ReadsFirstNodesLastChildrenAndWholeTextContent) {
  struct Case {
    const char* name;
    std::string reply;
    std::string address;
  };
  // Nodes and children are chosen by opposite rules: the first addressComponent in the document,
  // but the last child of a given name within it. Nothing is merged across nodes, so in the second
  // case the district of the later addressComponent is not added to 武汉市.
  const Case cases[] = {
      {"a repeated child: the last one counts",
       "<r><addressComponent><city>孝感市</city><district>洪山区</district><city>武汉市</city></addressComponent>"
       "<streetNumber><street>关山大道</street></streetNumber></r>",
       "武汉市洪山区关山大道"},
      {"the first node of a path counts, wherever it is",
       "<r><a><b><addressComponent><city>武汉市</city></addressComponent></b></a>"
       "<addressComponent><city>孝感市</city><district>孝南区</district></addressComponent></r>",
       "武汉市"},
      {"text split by CDATA, comments and inner elements is read whole",
       "<r><addressComponent><city>武汉<!-- x -->市</city><district>洪山<![CDATA[区]]></district></addressComponent>"
       "<streetNumber><street><b>珞喻</b>路</street></streetNumber></r>",
       "武汉市洪山区珞喻路"},
      {"text, comments and instructions beside the children are skipped",
       "<r><addressComponent>中国<?pi x?><!-- c --><city>武汉市</city></addressComponent>"
       "<neighborhood>外<name></name></neighborhood><streetNumber>号<street>关山大道</street></streetNumber></r>",
       "武汉市关山大道"},
      {"children are matched by name only at the first level",
       "<r><addressComponent><city>武汉市</city><businessAreas><district>光谷</district></businessAreas>"
       "</addressComponent></r>",
       "武汉市"},
      {"entities are decoded", "<r><addressComponent><city>A&amp;B市</city></addressComponent></r>", "A&B市"},
      {"no reply paths at all", Fixture("no-address.xml"), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Inputs::ParserAddress(c.reply), c.address) << c.name;
}

// Each element level used to cost a stack frame; 200,000 levels overflowed
// the stack and took the measured room with it.
TEST(ParserAddress, ADeeplyNestedReplyEndsTheLookupNormally) {
  // The same nesting goes into the street and the formatted address, so both paths have to cope
  // with it. The tags are balanced and the document is valid XML.
  constexpr int kLevels = 200000;
  std::string deep;
  for (int i = 0; i < kLevels; ++i) deep += "<b>";
  deep += "大道";
  for (int i = 0; i < kLevels; ++i) deep += "</b>";
  const std::string reply = "<r><addressComponent><city>武汉市</city><district>洪山区</district></addressComponent>"
                            "<streetNumber><street>" + deep + "</street></streetNumber>"
                            "<formatted_address>" + deep + "</formatted_address></r>";
  // The text at the innermost level is still found: 3 + 3 + 2 = 8 units, within the limit of 11.
  EXPECT_EQ(Inputs::ParserAddress(reply), "武汉市洪山区大道");
}

// A hostile service that echoes the request could otherwise plant the key
// in the address, and so in a saved layout file.
TEST(ParserAddress, AnAddressHoldingTheKeyIsRefused) {
  const std::string key = "0123456789abcdef0123456789abcdef";
  device::Settings settings;
  settings.geocoderUrl = "http://127.0.0.1:1";
  settings.geocoderKey = key;
  // The key that is refused is the configured one, so the settings must be in place before any
  // reply is parsed.
  Inputs::UseSettings(settings);
  // Each reply brings the key into the composed address by another way: as the street alone, as
  // the text after the neighbourhood, and behind other characters of a street. The key's 32 units
  // exceed the limit, so the parts before it are dropped and the key would remain.
  const std::string cases[] = {
      Reply("", "", "", key, "", ""),
      Reply("湖北省", "武汉市", "洪山区", "关山大道", "光谷", "光谷key=" + key),
      Reply("湖北省", "武汉市", "洪山区", "路" + key, "", ""),
  };
  for (const std::string& reply : cases) {
    engine::Log::ClearLines();
    const std::string address = Inputs::ParserAddress(reply);
    EXPECT_EQ(address.find(key), std::string::npos) << address;
    EXPECT_EQ(address, "") << "a reply that echoes the key yields no address";
    EXPECT_TRUE(engine::Log::Contains("[i] the reply's address holds the service key; no address"));
  }
  EXPECT_EQ(Inputs::ParserAddress(Reply("湖北省", "武汉市", "洪山区", "关山大道", "", "")), "武汉市洪山区关山大道")
      << "other replies are composed as before";
  // The settings are static and would otherwise stay in force for later tests.
  Inputs::UseSettings(device::Settings{});
}

TEST(ParserAddress, AReplyThatIsNotXmlGivesNoAddressAndOneLogLine) {
  static constexpr char kBadBytesText[] = "<r>\xff\xfe</r\x00>";  // invalid UTF-8 and a NUL inside
  // The length is given explicitly because a string built from the bare pointer would end at the
  // NUL, after 8 of the 10 bytes. The 1 subtracted is the literal's own terminator.
  const std::string kBadBytes(kBadBytesText, sizeof kBadBytesText - 1);
  // The unclosed city element shows that a broken document gives nothing, even where a readable
  // field comes before the error.
  const std::string cases[] = {"", "error 502", Fixture("not-xml.txt"), "{\"status\":\"0\"}",
                               "<r><city>武汉市</r>", kBadBytes};
  for (const std::string& reply : cases) {
    engine::Log::ClearLines();
    EXPECT_EQ(Inputs::ParserAddress(reply), "") << reply;
    // Stops the test on a mismatch, since the next line reads the first entry.
    ASSERT_EQ(engine::Log::Lines().size(), 1u) << reply;
    EXPECT_EQ(engine::Log::Lines()[0].text.rfind("[i] the reply is not XML (", 0), 0u) << reply;
  }
}

}  // namespace
