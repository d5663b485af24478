/*
 * Runs the JNI host bridge against a real JVM started inside the test program. A global
 * environment creates the JVM and finds the activity class; the fixture then puts the bridge back
 * behind NativeHelper before each test. Traffic goes both ways: NativeHelper calls Java methods,
 * whose records takeCalls reads back, while runJava makes Java call into native code, where the
 * answers wait in the main-thread queue until a drain or a Director step runs them. What the JVM
 * prints is collected under a mutex and must be empty at teardown, so a JNI misuse fails the test
 * that caused it.
 */
#include "app/ScreenRegistry.h"
#include "app/ServerUrl.h"
#include "compose/GameApp.h"
#include "engine/core/Director.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/net/HttpResponse.h"
#include "engine/platform/SilentAudioEngine.h"
#include "host/HostBridge.h"
#include "host/NativeHelper.h"
#include "hosts/jni/JniHostBridge.h"
#include "tests/host/HostStringOperations.h"
#include "tests/host/LogLines.h"

#include <gtest/gtest.h>
#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

// The JVM handles its own SIGSEGVs (null checks, safepoints); the sanitizer build must let it.
extern "C" const char* __asan_default_options()
{
    // The first two options leave SIGSEGV to handlers installed by the process. The last one turns
    // off the leak check at exit, when the JVM is still alive because nothing here destroys it.
    return "handle_segv=0:allow_user_segv_handler=1:detect_leaks=0";
}

namespace {

// Everything the JVM prints (with -Xcheck:jni: every misuse of JNI it notices).
std::mutex jvmOutputMutex;
// Touch it only with jvmOutputMutex held: the JVM may print from its own threads while a test
// reads.
std::string jvmOutput;

// The JVM calls this in place of vfprintf, so the signature and the returned length have to follow
// that function.
jint JNICALL keepJvmOutput(FILE*, const char* format, va_list args)
{
    // A longer message is cut to 2047 characters plus the terminator, while vsnprintf still
    // returns the full length.
    char buffer[2048];
    const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    std::lock_guard<std::mutex> lock(jvmOutputMutex);
    jvmOutput += buffer;
    return length;
}

// Hands over the text and empties the store under one lock, so a line printed meanwhile lands
// either in this result or in the next.
std::string takeJvmOutput()
{
    std::lock_guard<std::mutex> lock(jvmOutputMutex);
    return std::exchange(jvmOutput, {});
}

JavaVM* jvm = nullptr;
// A JNIEnv belongs to one thread. This one is for the thread that created the JVM, so the
// fixture's helpers must not be called from another.
JNIEnv* mainEnv = nullptr;
// Not owned here. It remembers the bridge the library installed, so a test that switched to
// another host can switch back.
HostBridge* jniHost = nullptr;

// One JVM for the whole program (a process can create only one).
class JvmEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // Both strings must outlive JNI_CreateJavaVM, because the options hold bare pointers into
        // them.
        std::string classPath = "-Djava.class.path=" PELLAMOR_TEST_JAVA_CLASSES;
        std::string library = "-Dpellamor.jni.library=" PELLAMOR_TEST_JNI_LIBRARY;
        // -Xrs keeps the JVM from handling signals such as SIGINT and SIGTERM. The "vfprintf"
        // entry carries its function in the second field, extraInfo.
        JavaVMOption options[] = {
            { classPath.data(), nullptr },
            { library.data(), nullptr },
            { const_cast<char*>("-Xcheck:jni"), nullptr },
            { const_cast<char*>("-Xrs"), nullptr },
            { const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&keepJvmOutput) },
        };
        // Zeroed arguments leave ignoreUnrecognized false, so an option the JVM does not know
        // makes the creation fail instead of being skipped.
        JavaVMInitArgs args {};
        args.version = JNI_VERSION_1_6;
        args.nOptions = static_cast<jint>(std::size(options));
        args.options = options;
        ASSERT_EQ(JNI_CreateJavaVM(&jvm, reinterpret_cast<void**>(&mainEnv), &args), JNI_OK);
        // Loading the activity class loads the library, whose JNI_OnLoad installs the JNI host.
        jclass activity = mainEnv->FindClass(PELLAMOR_TEST_ACTIVITY_CLASS);
        ASSERT_NE(activity, nullptr);
        mainEnv->DeleteLocalRef(activity);
        // Read after the class is loaded, since it is that load which puts the JNI host in place.
        jniHost = &NativeHelper::host();
    }
};

// The initializer does the work: it registers the environment before the tests run. GoogleTest
// takes ownership, so the object must not be deleted here.
[[maybe_unused]] auto* const jvmEnvironment = ::testing::AddGlobalTestEnvironment(new JvmEnvironment);

// Shares the one JVM among all tests, so whatever a test leaves on the Java side or in the output
// has to be cleared around it.
class JniHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(jniHost, nullptr);
        NativeHelper::reset();
        // Set after the reset, so the JNI bridge is in place whatever the reset leaves behind.
        NativeHelper::setHost(jniHost);
        // A fixed id of 0 keeps these tests independent of any player profile.
        NativeHelper::setProfileUserIdSource([] { return 0; });
        activity = findClass(PELLAMOR_TEST_ACTIVITY_CLASS);
        ASSERT_NE(activity, nullptr);
        // Drops the calls and the output left by start-up or an earlier test, so that a test
        // answers for its own traces alone.
        takeCalls();
        takeJvmOutput();
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even after a failed assertion in SetUp, and then the class may
        // never have been found.
        if (activity) {
            mainEnv->DeleteLocalRef(activity);
        }
        NativeHelper::reset();
        ServerUrl::reset();
        // Taken after the reference is deleted and the helpers are reset, so faults noticed during
        // the clean-up count as well.
        const std::string output = takeJvmOutput();
        // The cut to 300 characters only keeps the failure message short: any output at all still
        // differs from the empty string.
        EXPECT_EQ(output.substr(0, 300), "") << "the JVM noticed a JNI fault";
    }

    static jclass findClass(const char* name)
    {
        // A hit is a local reference which the caller has to delete. A miss leaves an exception
        // pending, and it must be cleared before ordinary JNI calls are allowed again.
        jclass found = mainEnv->FindClass(name);
        if (!found) {
            mainEnv->ExceptionDescribe();
            mainEnv->ExceptionClear();
        }
        return found;
    }

    // The calls the Java side recorded since the last look.
    std::string takeCalls()
    {
        // Goes through whichever host is set at the moment, so the JNI bridge must be in place.
        // The status is dropped: a failed call cannot be told from an empty record by this result.
        return NativeHelper::host().callString("takeCalls", "()Ljava/lang/String;", {}).value;
    }

    // Runs a public static void method of a Java class; false when it threw.
    bool runJava(jclass type, const char* method)
    {
        const jmethodID id = mainEnv->GetStaticMethodID(type, method, "()V");
        // An unknown method also returns false. The failed lookup has raised NoSuchMethodError,
        // which would spoil the next JNI call if it stayed pending.
        if (!id) {
            mainEnv->ExceptionClear();
            return false;
        }
        mainEnv->CallStaticVoidMethod(type, id);
        if (mainEnv->ExceptionCheck()) {
            mainEnv->ExceptionDescribe();
            mainEnv->ExceptionClear();
            return false;
        }
        return true;
    }

    // Runs a public static void method of the activity stand-in with arguments; false when it threw.
    template <typename... Arguments>
    bool runJava(const char* method, const char* signature, Arguments... arguments)
    {
        // The arguments travel on as C varargs without conversion, so they must already have the
        // JNI types the signature names; that is why callers write jint { 7 }.
        const jmethodID id = mainEnv->GetStaticMethodID(activity, method, signature);
        if (!id) {
            mainEnv->ExceptionClear();
            return false;
        }
        mainEnv->CallStaticVoidMethod(activity, id, arguments...);
        // Asked before the clearing, which would wipe out the answer. Clearing with nothing
        // pending does no harm.
        const bool threw = mainEnv->ExceptionCheck();
        mainEnv->ExceptionClear();
        return !threw;
    }

    // Runs a Java static method taking one string.
    bool runJavaWithText(const char* method, const std::string& text)
    {
        // NewStringUTF expects modified UTF-8, so this helper suits plain text; an emoji in
        // standard four-byte UTF-8 would not be valid input.
        jstring value = mainEnv->NewStringUTF(text.c_str());
        const bool ran = runJava(method, "(Ljava/lang/String;)V", value);
        mainEnv->DeleteLocalRef(value);
        return ran;
    }

    jclass activity = nullptr;
};

// A host activity class without any host method.
class BareHost {
public:
    BareHost()
    {
        // If the class is not found, bridge stays null, which is why the tests assert it before
        // use. The local reference is released as soon as the bridge is built.
        jclass bare = mainEnv->FindClass(PELLAMOR_TEST_BARE_ACTIVITY_CLASS);
        if (bare) {
            bridge = std::make_unique<JniHostBridge>(jvm, mainEnv, bare);
            mainEnv->DeleteLocalRef(bare);
        }
    }
    std::unique_ptr<JniHostBridge> bridge;
};

// Runs every operation of the shared table twice, against the full activity and against the bare
// one. The expected texts include two-byte and four-byte UTF-8 characters, so the string
// conversion is covered too.
TEST_F(JniHostTest, EveryStringOperationReadsItsMethodOrIsEmptyWithoutIt)
{
    // What the Java stand-in answers, by method.
    const std::map<std::string, std::string> present = {
        { "getBundleID", "com.corvane.Pellamor" },
        { "getAndroidID", "a1b2c3d4e5f60718" },
        { "getDeviceID", "device-\u00e9" },
        { "getDeviceInfo", "sdk=34 abi=arm64" },
        { "getDeviceModel", "Pixel\u00a07 📱" },
        { "getOSVersion", "14" },
        { "getNotificationToken", "fcm:push-token" },
        { "getAccessToken", "EAA-facebook-token" },
    };
    BareHost bare;
    ASSERT_TRUE(bare.bridge);
    for (const hosttest::HostStringOperation& c : hosttest::kHostStringOperations) {
        NativeHelper::setHost(jniHost);
        // map::at throws for a method without an entry above, so a new operation in the shared
        // table needs an expected answer here.
        EXPECT_EQ(c.read(), present.at(c.method));
        NativeHelper::setHost(bare.bridge.get());
        EXPECT_EQ(c.read(), "") << "absent: " << c.method;
    }

    // Without "isConnected" (absent, or with another signature) the game assumes a connection.
    EXPECT_TRUE(NativeHelper::isConnected());
    NativeHelper::setHost(jniHost);
    EXPECT_TRUE(NativeHelper::isConnected());
    // Failed method lookups raise Java exceptions; this checks that the bridge cleared them.
    EXPECT_FALSE(mainEnv->ExceptionCheck());
}

// Keeps the three statuses apart: Done for a null result, Failed for a throwing method or unfit
// arguments, MethodMissing when no method has the name and signature.
TEST_F(JniHostTest, NullStringsThrowingMethodsAndUnfitArgumentsAreHandled)
{
    const auto nothing = NativeHelper::host().callString("nothing", "()Ljava/lang/String;", {});
    EXPECT_EQ(nothing.status, HostCallStatus::Done);
    EXPECT_EQ(nothing.value, "") << "a null string reads as empty";
    EXPECT_EQ(
        NativeHelper::host().callString("broken", "()Ljava/lang/String;", {}).status, HostCallStatus::Failed);
    // The method exists, as the previous test reads it, but returns a String where "()Z" asks for
    // a boolean.
    EXPECT_EQ(NativeHelper::host().callBool("getOSVersion", "()Z", {}).status, HostCallStatus::MethodMissing)
        << "a method with another signature counts as missing";
    // The signature wants an int and gets a string. Failed rather than MethodMissing shows that
    // the misfit itself is what gets reported.
    EXPECT_EQ(
        NativeHelper::host().callVoid("showShareLink", "(I)V", { std::string("x") }), HostCallStatus::Failed)
        << "arguments that do not fit the signature never reach the JVM";
    EXPECT_FALSE(mainEnv->ExceptionCheck());
}

TEST_F(JniHostTest, PurchaseWithoutTheHostMethodFailsAtOnceWithCode100)
{
    BareHost bare;
    ASSERT_TRUE(bare.bridge);
    NativeHelper::setHost(bare.bridge.get());
    // -1 marks an answer that came with a client or a reply.
    std::vector<int> codes;
    NativeHelper::purchaseProduct(
        "coins1000", 42, [&](engine::HttpClient* c, engine::HttpResponse* r, int code) {
            codes.push_back(c || r ? -1 : code);
        });
    // No queue is drained before this check, so the single 100 must have come from inside
    // purchaseProduct.
    EXPECT_EQ(codes, std::vector<int> { 100 }) << "at once, not at the next frame";
}

TEST_F(JniHostTest, OnlyTheSecondFacebookLoginHearsTheTokenWhichIsNeverLogged)
{
    hosttest::LogLines log;
    std::vector<std::string> heard;
    // There is one login slot: the second call replaces the first callback, so the single answer
    // below produces one "second" entry and no "first".
    NativeHelper::loginFacebook([&](const std::string& token) { heard.push_back("first " + token); });
    NativeHelper::loginFacebook([&](const std::string& token) { heard.push_back("second " + token); });
    ASSERT_TRUE(runJavaWithText("answerLogin", "EAAsecret-token"));
    // Java's answer has only been queued so far; the callback runs here.
    NativeHelper::mainThreadQueue().drain();
    EXPECT_EQ(heard, std::vector<std::string> { "second EAAsecret-token" });
    // Both requests reached Java, although one callback was dropped.
    EXPECT_EQ(takeCalls(), "loginFacebook\nloginFacebook");
    EXPECT_FALSE(log.mention("EAAsecret")) << "the Facebook token must not be logged";
}

// Follows the purchase callback through both outcomes: a failure uses it up, while a successful
// report calls it and leaves it set.
TEST_F(JniHostTest, PurchaseSlotIsEmptiedByAFailureAndKeptAfterASuccessfulReport)
{
    hosttest::LogLines log;
    std::vector<int> codes;
    auto answer = [&](engine::HttpClient*, engine::HttpResponse*, int code) {
        codes.push_back(code);
    };
    engine::HttpRequest::Callback reply;
    engine::RefPtr<engine::HttpRequest> sent;
    // Holds the request and its reply callback instead of sending, so the test can play the server
    // later.
    NativeHelper::setReportSender(
        [&](engine::RefPtr<engine::HttpRequest> request, engine::HttpRequest::Callback onReply, Dispatch) {
            sent = std::move(request);
            reply = std::move(onReply);
        });

    NativeHelper::purchaseProduct("com.corvane.pellamor.iap.coins1000", 42, answer);
    ASSERT_TRUE(runJava("failPurchase", "(I)V", jint { 7 }));
    // The first failure empties the slot when the queue is drained, so code 8 finds nobody to tell
    // and codes holds 7 alone.
    ASSERT_TRUE(runJava("failPurchase", "(I)V", jint { 8 }));
    NativeHelper::mainThreadQueue().drain();
    EXPECT_EQ(codes, std::vector<int> { 7 });
    EXPECT_FALSE(NativeHelper::callback_purchaseProduct);

    NativeHelper::purchaseProduct("com.corvane.pellamor.iap.coins1000", 42, answer);
    jstring json
        = mainEnv->NewStringUTF(R"({"orderId":"GPA.secret-order","productId":"coins1000","purchaseTime":5})");
    jstring signature = mainEnv->NewStringUTF("sig");
    ASSERT_TRUE(runJava(
        "completePurchase", "(Ljava/lang/String;Ljava/lang/String;I)V", json, signature, jint { 31 }));
    mainEnv->DeleteLocalRef(json);
    mainEnv->DeleteLocalRef(signature);
    NativeHelper::mainThreadQueue().drain();
    // Draining the completed purchase has to hand a report to the sender above; without one there
    // would be no reply to call.
    ASSERT_TRUE(reply);
    auto response
        = engine::makeRef<engine::HttpResponse>(sent, true, 200, R"({"result_packet":{"status":0}})", "");
    // HTTP 200 with status 0 in the packet reaches the purchase callback as code 0, which joins
    // the earlier 7.
    reply(nullptr, response.get());
    EXPECT_EQ(codes, (std::vector<int> { 7, 0 }));
    EXPECT_TRUE(NativeHelper::callback_purchaseProduct) << "a successful report keeps the slot";
    EXPECT_FALSE(log.mention("GPA.secret-order"));
    takeCalls();
}

TEST_F(JniHostTest, ArgumentsArriveInJava)
{
    // The delay of 5000000000 does not fit in 32 bits, so it proves that a Java long is passed.
    // For the title, Java records the first code point and the length: one emoji plus 15
    // characters make 16 code points, where UTF-16 units would give 17.
    NativeHelper::scheduleNotification(
        1000101, std::int64_t { 5000000000 }, "🎉Happy New Year!", "Tap to play Pellamor!");
    NativeHelper::purchaseProduct("com.corvane.pellamor.iap.coins1000", 42,
        [](engine::HttpClient*, engine::HttpResponse*, int) { FAIL() << "the host can buy"; });
    NativeHelper::showShareLink("https://pellamor.example/i?x=1&y=ü");
    NativeHelper::loginFacebook([](const std::string&) {});
    NativeHelper::unscheduleAllNotifications();
    bool granted = false;
    NativeHelper::requestNotificationPermission([&] { granted = true; });
    EXPECT_TRUE(granted) << "the stand-in has no requestNotificationPermission: granted at once";

    // unscheduleAllNotifications adds no line to this record, and neither does the permission
    // request.
    EXPECT_EQ(takeCalls(),
        "scheduleNotification 1000101 5000000000 U+1f389 16 Tap to play Pellamor!\n"
        "purchaseProduct com.corvane.pellamor.iap.coins1000 42\n"
        "showShareLink https://pellamor.example/i?x=1&y=ü\n"
        "loginFacebook");
}

TEST_F(JniHostTest, ManyCallsLeaveNoLocalReferenceOrExceptionBehind)
{
    // With -Xcheck:jni the JVM reports through its output a frame holding more local references
    // than it was made for, and any exception left pending.
    ASSERT_EQ(mainEnv->PushLocalFrame(16), JNI_OK);
    // That makes 500 calls in a frame made for 16 references, so even one reference left by each
    // call of one kind would overflow it many times.
    for (int k = 0; k < 100; ++k) {
        NativeHelper::getBundleID();
        NativeHelper::getAndroidID();
        NativeHelper::getDeviceInfo();
        NativeHelper::getOSVersion();
        NativeHelper::showShareLink("link");
    }
    // Frees whatever is left in the frame. The verdict comes from TearDown, which finds any
    // complaint in the JVM output.
    mainEnv->PopLocalFrame(nullptr);
    takeCalls();
}

// The game as the activity runs it: the launch alone (no queue drained by hand) makes callbacks from
// a Java thread run on the main thread at the next frame; with no round on, the turned device
// restarts the game once.
TEST_F(JniHostTest, CallbacksFromAJavaThreadRunOnTheMainThreadAtTheLaunchedGamesNextFrame)
{
    engine::Director& director = engine::Director::getInstance();
    auto services = std::make_unique<engine::Services>();
    // Silent audio lets the game launch without a sound device.
    services->setAudio(std::make_unique<engine::SilentAudioEngine>());
    director.setServices(std::move(services));
    // An empty scene takes the place of the loading screen, so the launch does none of that
    // screen's work.
    ScreenRegistry::scenes().loading = [](bool) {
        return engine::Scene::create();
    };
    // Optional, so that the game can be destroyed before the Director is reset at the end.
    std::optional<GameApp> game;
    game.emplace();
    ASSERT_TRUE(game->launch());

    std::vector<std::string> events;
    const std::thread::id mainThread = std::this_thread::get_id();
    auto onMain = [&](std::string event) {
        // A callback on the wrong thread changes the recorded text, so the comparison of events
        // checks the thread as well as the order.
        events.push_back(std::this_thread::get_id() == mainThread ? event : "off main thread: " + event);
    };
    // The slots are filled directly rather than by asking for a login or purchase, so no such
    // request shows up in takeCalls.
    NativeHelper::callback_loginFacebook = [&](const std::string& token) {
        onMain("login [" + token + "]");
    };
    NativeHelper::callback_purchaseProduct = [&](engine::HttpClient*, engine::HttpResponse*, int code) {
        onMain("purchase " + std::to_string(code));
    };
    NativeHelper::callback_notificationPermissionGranted = [&] {
        onMain("permission");
    };
    std::vector<std::string> reports;
    NativeHelper::setReportSender(
        [&](engine::RefPtr<engine::HttpRequest> request, engine::HttpRequest::Callback, Dispatch) {
            // Keeps the address up to the receipt. Without that field, find returns npos and the
            // whole address is kept.
            reports.push_back(request->url().substr(0, request->url().find("&receipt=")));
        });
    ServerUrl::set("https://game.test/Pellamor");

    ASSERT_TRUE(runJava(activity, "answerFromAnotherThread"));
    EXPECT_TRUE(events.empty()) << "nothing runs before the next frame";
    // Seven tasks wait although four events are expected: the restart and the report are checked
    // separately below.
    EXPECT_EQ(NativeHelper::mainThreadQueue().size(), 7u);
    // One frame has to empty the whole queue, not just run its first task.
    director.step(1.0 / 60);
    EXPECT_EQ(NativeHelper::mainThreadQueue().size(), 0u);

    EXPECT_EQ(events, (std::vector<std::string> { "login [tok]", "login []", "purchase 7", "permission" }));
    EXPECT_EQ(takeCalls(), "restartApplication") << "no round on: one restart";
    EXPECT_EQ(reports,
        std::vector<std::string> {
            "https://game.test/Pellamor/user_new/setPaylog?data=google::31::com.corvane.Pellamor" });

    // The game goes first, while the screens and the Director it ran on still exist.
    game.reset();
    ScreenRegistry::reset();
    engine::Director::resetInstance();
}

TEST_F(JniHostTest, MessagingServiceCallbackIsExported)
{
    jclass service = findClass(PELLAMOR_TEST_MESSAGING_CLASS);
    ASSERT_NE(service, nullptr);
    // If the library does not export the native method, Java throws UnsatisfiedLinkError and
    // runJava returns false.
    EXPECT_TRUE(runJava(service, "tokenChanged"));
    mainEnv->DeleteLocalRef(service);
    // The drain returns how many tasks it ran, so one token change queues exactly one.
    EXPECT_EQ(NativeHelper::mainThreadQueue().drain(), 1u);
}

} // namespace
