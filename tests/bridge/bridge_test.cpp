/*
 * Exercises the bridge that lets C++ call native classes as if they were Java objects. A class is
 * registered under a Java name with its methods, a JavaObject creates an instance by that name,
 * and calls are matched by method name, argument kinds and requested result. The tests send values
 * through small recording classes and read back what arrived, and they check the text of the
 * Java-style exceptions raised on failure. Most use a registry of their own; the one that uses the
 * process-wide default unregisters its class again.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "bridge/JavaObject.h"
#include "bridge/Registry.h"

using bridge::Bytes;
using bridge::JavaException;
using bridge::JavaObject;
using bridge::Registry;

namespace {

constexpr const char* kEcho = "com.example.bridge.Echo";

// A native class that keeps what it is given and hands it back.
class Echo {
 public:
  int lastInt = 0;
  float lastFloat = 0.0f;
  std::string lastString;
  Bytes bytes;

  void setInt(int v) { lastInt = v; }
  void setFloat(float v) { lastFloat = v; }
  // Two overloads by argument kind, as Java allows.
  void scale(int) {}
  // Registered under the Java name "scale" too; the separate C++ name keeps &Echo::scale
  // unambiguous when the methods are registered.
  void scaleF(float) {}
  void setString(const std::string& v) { lastString = v; }
  void addPoint(std::string, float, float, int) {}
  // Writes 0, 1, 2 and so on, so n = 256 yields each possible byte value exactly once.
  void fill(int n) {
    bytes.clear();
    for (int i = 0; i < n; ++i) bytes.push_back(static_cast<std::uint8_t>(i));
  }
  bool isIntPositive() const { return lastInt > 0; }
  // -0.0f compares equal to 0.0f, so the sign bit has to be tested as well.
  bool floatIsNegativeZero() const { return lastFloat == 0.0f && std::signbit(lastFloat); }
  bool equalsString(const std::string& s) const { return s == lastString; }
  Bytes getBytes() const { return bytes; }
  // Copies by length rather than up to a terminator, so a NUL inside the string survives.
  Bytes stringBytes() const { return Bytes(lastString.begin(), lastString.end()); }
  // Declared bool so that it is reached through CallBool; its message is expected to arrive
  // unchanged, unlike the plain C++ exception below, which gets wrapped.
  bool throwJava() { throw JavaException("java.io.IOException: disk full"); }
  void throwNative() { throw std::runtime_error("bad state"); }
};

// The order of the two "scale" entries matters: the failure message lists overloads in the order
// they were registered.
void RegisterEcho(Registry& r) {
  r.Register<Echo>(kEcho)
      .Method("setInt", &Echo::setInt)
      .Method("setFloat", &Echo::setFloat)
      .Method("scale", &Echo::scale)
      .Method("scale", &Echo::scaleF)
      .Method("setString", &Echo::setString)
      .Method("addPoint", &Echo::addPoint)
      .Method("fill", &Echo::fill)
      .Method("isIntPositive", &Echo::isIntPositive)
      .Method("floatIsNegativeZero", &Echo::floatIsNegativeZero)
      .Method("equalsString", &Echo::equalsString)
      .Method("getBytes", &Echo::getBytes)
      .Method("stringBytes", &Echo::stringBytes)
      .Method("throwJava", &Echo::throwJava)
      .Method("throwNative", &Echo::throwNative);
}

// Gives each test a registry of its own, so registrations cannot leak between tests. Make creates
// a new Echo on each call.
struct Bridge {
  Registry registry;
  Bridge() { RegisterEcho(registry); }
  JavaObject Make() { return JavaObject(registry, kEcho); }
};

// Turns a failure into text for comparison. Only JavaException is caught, so another exception
// type escapes and fails the test; a call that succeeds yields a marker that matches none of the
// expected messages.
std::string FailureOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const JavaException& e) {
    return e.what();
  }
  return "(no failure)";
}

}  // namespace

TEST(Bridge, FailuresNameTheJavaExceptionClassAndTheMissingSignature) {
  struct Case {
    const char* name;
    std::function<void(JavaObject&)> call;
    std::vector<std::string> fragments;
  };
  const Case cases[] = {
      {"unknown method", [](JavaObject& o) { o.Call("destroy"); },
       {"java.lang.NoSuchMethodError", "Lcom/example/bridge/Echo;.destroy()V", "no method of that name"}},
      {"int where a float is taken", [](JavaObject& o) { o.Call("setFloat", 1); },
       {"java.lang.NoSuchMethodError", ".setFloat(I)V", "setFloat(F)V"}},
      {"float where an int is taken", [](JavaObject& o) { o.Call("setInt", 1.5f); }, {".setInt(F)V", "setInt(I)V"}},
      {"string where an int is taken", [](JavaObject& o) { o.Call("setInt", "1"); },
       {".setInt(Ljava/lang/String;)V"}},
      {"argument order", [](JavaObject& o) { o.Call("addPoint", 1.0f, "wall", 2.0f, 0); },
       {".addPoint(FLjava/lang/String;FI)V", "addPoint(Ljava/lang/String;FFI)V"}},
      {"too few arguments", [](JavaObject& o) { o.Call("addPoint", "wall", 1.0f, 2.0f); },
       {".addPoint(Ljava/lang/String;FF)V"}},
      {"too many arguments", [](JavaObject& o) { o.Call("setInt", 1, 2); }, {".setInt(II)V"}},
      {"boolean asked of a void method", [](JavaObject& o) { (void)o.CallBool("setInt", 1); },
       {".setInt(I)Z", "setInt(I)V"}},
      {"bytes asked of a boolean method", [](JavaObject& o) { (void)o.CallBytes("isIntPositive"); },
       {".isIntPositive()[B", "isIntPositive()Z"}},
      {"nothing asked of a boolean method", [](JavaObject& o) { o.Call("isIntPositive"); }, {".isIntPositive()V"}},
      {"overloads listed", [](JavaObject& o) { o.Call("scale", "x"); }, {"scale(I)V, scale(F)V"}},
      {"thrown by the Java side", [](JavaObject& o) { (void)o.CallBool("throwJava"); },
       {"java.io.IOException: disk full"}},
      {"native failure arrives as a runtime exception", [](JavaObject& o) { o.Call("throwNative"); },
       {"java.lang.RuntimeException", "com.example.bridge.Echo.throwNative", "bad state"}},
  };
  for (const Case& c : cases) {
    Bridge b;
    JavaObject o = b.Make();
    const std::string message = FailureOf([&] { c.call(o); });
    // Fragments are searched for one by one, so a case fixes the parts that matter without fixing
    // the whole wording.
    for (const std::string& f : c.fragments) EXPECT_NE(message.find(f), std::string::npos) << c.name << ": " << message;
  }
}

TEST(Bridge, UnknownClassAndNullObjectFail) {
  Bridge b;
  EXPECT_EQ(FailureOf([&] { JavaObject(b.registry, "com.example.Missing"); }),
            "java.lang.ClassNotFoundException: com.example.Missing");
  // Known in one registry is not known in another.
  Registry empty;
  EXPECT_NE(FailureOf([&] { JavaObject(empty, kEcho); }).find("ClassNotFoundException"), std::string::npos);

  // A default-constructed object refers to no instance: it can be queried for validity and class
  // name, but calling a method on it raises the Java null pointer failure.
  JavaObject none;
  EXPECT_FALSE(none.valid());
  EXPECT_EQ(none.className(), "");
  EXPECT_NE(FailureOf([&] { none.Call("setInt", 1); }).find("java.lang.NullPointerException"), std::string::npos);
}

TEST(Bridge, IntArgumentsRoundTrip) {
  Bridge b;
  JavaObject o = b.Make();
  // Includes both ends of the int range, where a narrower or unsigned conversion on the way would
  // change the sign or value.
  for (int v : {0, 1, -1, INT_MAX, INT_MIN}) {
    o.Call("setInt", v);
    EXPECT_EQ(o.CallBool("isIntPositive"), v > 0) << v;
  }
}

TEST(Bridge, FloatArgumentsKeepEveryBit) {
  Registry r;
  float seen = 0.0f;
  // Writes through a pointer to the test's local, so the received float can be inspected directly
  // instead of through another bridge call.
  struct Sink {
    float* out;
    void take(float v) { *out = v; }
  };
  // The second argument is a factory, needed here because each instance must be given the pointer
  // to write to.
  r.Register<Sink>("com.example.bridge.Sink", [&] { return std::make_unique<Sink>(Sink{&seen}); })
      .Method("take", &Sink::take);
  JavaObject sink(r, "com.example.bridge.Sink");
  // Values that a detour through text or rounding could damage: an inexact fraction, the smallest
  // denormal, the largest magnitude and infinity.
  for (float v : {0.1f, 114.40957f, std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::max(),
                  std::numeric_limits<float>::infinity()}) {
    sink.Call("take", v);
    EXPECT_EQ(seen, v);
  }
  // Checked apart from the loop because EXPECT_EQ would accept +0.0f in place of -0.0f.
  sink.Call("take", -0.0f);
  EXPECT_TRUE(std::signbit(seen));

  Bridge b;
  JavaObject o = b.Make();
  o.Call("setFloat", -0.0f);
  EXPECT_TRUE(o.CallBool("floatIsNegativeZero"));
  o.Call("setFloat", 0.0f);
  EXPECT_FALSE(o.CallBool("floatIsNegativeZero"));
}

TEST(Bridge, StringArgumentsRoundTripInEveryCppForm) {
  Bridge b;
  JavaObject o = b.Make();
  // The explicit length 3 is required; without it the string would end at the NUL and hold only
  // "a".
  const std::string withNul("a\0b", 3);
  const std::string chinese = "湖北省武汉市";
  struct Case {
    const char* name;
    std::function<void()> send;
    std::string expected;
  };
  const Case cases[] = {
      {"literal", [&] { o.Call("setString", "wall"); }, "wall"},
      {"empty", [&] { o.Call("setString", ""); }, ""},
      {"std::string with a NUL inside", [&] { o.Call("setString", withNul); }, withNul},
      {"string_view", [&] { o.Call("setString", std::string_view(chinese)); }, chinese},
      {"const char*", [&] { const char* p = "墙"; o.Call("setString", p); }, "墙"},
  };
  for (const Case& c : cases) {
    c.send();
    EXPECT_TRUE(o.CallBool("equalsString", c.expected)) << c.name;
    // The bytes are compared as well because equalsString sends its argument over the same path.
    // If both strings were cut at the NUL, "a" would equal "a" and the first check would still
    // pass; the byte copy would expose the loss.
    const Bytes bytes = o.CallBytes("stringBytes");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.expected) << c.name;
  }
}

TEST(Bridge, MixedArgumentsArriveInOrder) {
  Registry r;
  std::vector<std::string> seen;
  struct Plan {
    std::vector<std::string>* out;
    void addPoint(std::string name, float x, float y, int group) {
      // std::to_string prints floats with six decimals, which is why 1.5 is expected as 1.500000.
      out->push_back(name + " " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(group));
    }
    // Mixes ints and a float, so swapped or shifted arguments would show up in the recorded text.
    void init(int w, int h, float angle) {
      out->push_back(std::to_string(w) + "x" + std::to_string(h) + " " + std::to_string(angle));
    }
  };
  r.Register<Plan>("com.example.bridge.Plan", [&] { return std::make_unique<Plan>(Plan{&seen}); })
      .Method("addPoint", &Plan::addPoint)
      .Method("init", &Plan::init);
  JavaObject o(r, "com.example.bridge.Plan");
  o.Call("init", 1080, 1920, -30.0f);
  o.Call("addPoint", "门", 1.5f, -2.25f, 3);
  EXPECT_EQ(seen, (std::vector<std::string>{"1080x1920 -30.000000", "门 1.500000 -2.250000 3"}));
}

TEST(Bridge, ByteResultsRoundTripEveryValue) {
  Bridge b;
  JavaObject o = b.Make();
  // Covers an empty result, a single byte and all 256 values; those from 128 up would come back
  // wrong if bytes were treated as signed.
  for (int n : {0, 1, 256}) {
    o.Call("fill", n);
    const Bytes bytes = o.CallBytes("getBytes");
    ASSERT_EQ(bytes.size(), static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) EXPECT_EQ(bytes[static_cast<size_t>(i)], i);
  }
}

// One Java name maps to three C++ methods, and the kind of the argument alone picks between them:
// 1 reaches the int version, 1.0f the float version and "1" the string version.
TEST(Bridge, OverloadsAreChosenByArgumentKind) {
  Registry r;
  std::vector<std::string> seen;
  struct Spy {
    std::vector<std::string>* out;
    void i(int) { out->push_back("I"); }
    void f(float) { out->push_back("F"); }
    void s(const std::string&) { out->push_back("S"); }
  };
  r.Register<Spy>("com.example.bridge.Spy", [&] { return std::make_unique<Spy>(Spy{&seen}); })
      .Method("m", &Spy::i)
      .Method("m", &Spy::f)
      .Method("m", &Spy::s);
  JavaObject o(r, "com.example.bridge.Spy");
  o.Call("m", 1);
  o.Call("m", 1.0f);
  o.Call("m", "1");
  EXPECT_EQ(seen, (std::vector<std::string>{"I", "F", "S"}));
}

// Copying a JavaObject copies the reference, not the instance: the 5 set through the first is
// visible through its copy, while the second object keeps its own initial 0.
TEST(Bridge, EachObjectIsANewInstanceAndCopiesShareIt) {
  Bridge b;
  JavaObject first = b.Make();
  JavaObject second = b.Make();
  JavaObject copy = first;
  first.Call("setInt", 5);
  EXPECT_TRUE(copy.CallBool("isIntPositive"));
  EXPECT_FALSE(second.CallBool("isIntPositive"));
  EXPECT_EQ(first.className(), kEcho);
}

// An object stays bound to the class it was created from. The old one keeps answering false after
// V2 takes over the name, and even after the name is removed altogether.
TEST(Bridge, ReRegisteringReplacesTheClassForNewObjectsOnly) {
  Registry r;
  struct V1 {
    bool version() const { return false; }
  };
  struct V2 {
    bool version() const { return true; }
  };
  r.Register<V1>("com.example.bridge.V").Method("version", &V1::version);
  JavaObject old(r, "com.example.bridge.V");
  r.Register<V2>("com.example.bridge.V").Method("version", &V2::version);
  JavaObject fresh(r, "com.example.bridge.V");
  EXPECT_FALSE(old.CallBool("version"));
  EXPECT_TRUE(fresh.CallBool("version"));

  r.Unregister("com.example.bridge.V");
  EXPECT_FALSE(r.Has("com.example.bridge.V"));
  EXPECT_FALSE(old.CallBool("version"));  // the object outlives its registration
}

TEST(Bridge, ObjectsMadeByNameAloneComeFromTheDefaultRegistry) {
  Registry::Default().Register<Echo>("com.example.bridge.DefaultEcho").Method("setInt", &Echo::setInt);
  JavaObject o("com.example.bridge.DefaultEcho");
  EXPECT_NO_THROW(o.Call("setInt", 1));
  // The default registry is shared by the whole process, so the name is removed again; the next
  // line also confirms that creation by name then fails.
  Registry::Default().Unregister("com.example.bridge.DefaultEcho");
  EXPECT_THROW(JavaObject("com.example.bridge.DefaultEcho"), JavaException);
}

TEST(Bridge, AFailingConstructorIsAJavaFailure) {
  Registry r;
  // The return type has to be spelled out because the lambda only throws; it would otherwise be
  // deduced as void and not serve as a factory.
  r.Register<Echo>("com.example.bridge.Broken", []() -> std::unique_ptr<Echo> { throw std::runtime_error("no camera"); });
  const std::string m = FailureOf([&] { JavaObject(r, "com.example.bridge.Broken"); });
  EXPECT_NE(m.find("java.lang.RuntimeException"), std::string::npos) << m;
  EXPECT_NE(m.find("no camera"), std::string::npos) << m;
}

// Overloads may share a name only if their parameters differ, as the two "scale" entries do.
// Repeating the same signature ends the process instead of throwing.
TEST(BridgeDeathTest, AMethodRegisteredTwiceWithOneSignatureStopsLoudly) {
  // This style runs the death test in a freshly started copy of the test program, which is more
  // robust than a bare fork when threads exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Registry r;
  // The statement runs in the child process, so the registry here stays empty. The expected text
  // is a regular expression, hence the escaped parentheses.
  EXPECT_DEATH(r.Register<Echo>(kEcho).Method("setInt", &Echo::setInt).Method("setInt", &Echo::setInt),
               "setInt\\(I\\)V registered twice");
}
