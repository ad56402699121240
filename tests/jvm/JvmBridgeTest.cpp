// The bridge through a real JVM: the test's own Java classes record what they receive and call
// the game's native methods back. One JVM per process (JNI allows no second one).
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <jni.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/AppManager.h"
#include "bridge/JNIAddon.h"
#include "bridge/JNI_Google.h"
#include "bridge/JNI_PrevSave.h"
#include "bridge/JNI_RewardAds.h"
#include "bridge/JNI_Tool.h"
#include "economy/G.h"
#include "engine/Engine.h"
#include "platform/jni/JniExports.h"
#include "platform/jni/JniJavaLayer.h"

namespace fs = std::filesystem;

namespace {

// Compiles the Java test classes, starts a JVM in this process, binds the game's native functions
// to those classes and drives calls in both directions. The JVM is started by the first test that
// needs it and then shared, while the Java layer, the writable folder and the scene are set up
// anew for each fixture test. The Java side keeps a text log of the calls it receives, and a test
// reads and empties that log to compare it. Results coming back from Java reach their callbacks at
// once or only after some frames, which the tests run by hand.
constexpr const char* kG = "com/txlib/assist/G";

// Tries JAVA_HOME, then the path given by the build, then a usual system path. The last one is
// returned without a check, so a missing library shows up later as the dlopen error in startJvm.
std::string jvmLibrary() {
    if (const char* home = std::getenv("JAVA_HOME")) {
        fs::path p = fs::path(home) / "lib/server/libjvm.so";
        if (fs::exists(p)) return p.string();
    }
#ifdef GOSTOP_JVM_LIBRARY
    if (fs::exists(GOSTOP_JVM_LIBRARY)) return GOSTOP_JVM_LIBRARY;
#endif
    return "/usr/lib/jvm/default-java/lib/server/libjvm.so";
}

// javac of the same JDK: <home>/lib/server/libjvm.so -> <home>/bin/javac.
std::string javac(const std::string& jvm) {
    // Each parent_path drops one part: libjvm.so, then server, then lib. Without a javac there,
    // the bare name leaves the search to the shell's PATH.
    fs::path p = fs::path(jvm).parent_path().parent_path().parent_path() / "bin/javac";
    return fs::exists(p) ? p.string() : "javac";
}

// Outcome of the start. A null vm means no JVM was created, but vm can also be set beside a
// non-empty error when only the binding of the natives failed, so SetUp checks both.
struct Jvm {
    JavaVM* vm = nullptr;
    std::string error;
};

// On false a Java exception is normally pending (class not found, or no such native method), and
// the caller has to clear it before making ordinary JNI calls again.
bool registerNatives(JNIEnv* env, const char* cls, const std::vector<JNINativeMethod>& methods) {
    jclass k = env->FindClass(cls);
    if (!k) return false;
    bool ok = env->RegisterNatives(k, methods.data(), (jint)methods.size()) == JNI_OK;
    env->DeleteLocalRef(k);
    return ok;
}

// The table of natives stores plain void pointers; the auto parameter lets one helper take
// functions of differing signatures.
void* fn(auto f) { return reinterpret_cast<void*>(f); }

// Works in a fixed order: compile, load the library, create the JVM, bind the natives. A failed
// step leaves its reason in error for SetUp to print.
Jvm startJvm() {
    Jvm jvm;
    const std::string lib = jvmLibrary();
    // Static so that the captureless exit handler below can name it, and built before the handler
    // is registered, so it is still alive when the handler runs. The process id keeps parallel
    // test processes apart.
    static const fs::path classes = fs::temp_directory_path() / ("gostop_jvm_classes_" + std::to_string(::getpid()));
    fs::create_directories(classes);
    std::atexit([] {
        // The error_code overload reports failure without throwing, since an exception leaving an
        // exit handler would terminate the program.
        std::error_code ignored;
        fs::remove_all(classes, ignored);
    });
    // The source folder macro has to end in a slash, because the relative path is appended
    // straight to it.
    const std::string src = std::string(GOSTOP_SOURCE_DIR) + "tests/jvm/java/com/txlib/assist/";
    const std::string cmd =
        javac(lib) + " -encoding UTF-8 -d " + classes.string() + " " + src + "G.java " + src + "PrevSave.java";
    if (std::system(cmd.c_str()) != 0) {
        jvm.error = "javac failed: " + cmd;
        return jvm;
    }
    // Loading at run time means the test program does not need libjvm at link time. The handle
    // stays open because the JVM lives until the process ends.
    void* handle = dlopen(lib.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!handle) {
        jvm.error = std::string("no JVM: ") + dlerror();
        return jvm;
    }
    using CreateFn = jint (*)(JavaVM**, void**, void*);
    auto create = reinterpret_cast<CreateFn>(dlsym(handle, "JNI_CreateJavaVM"));
    // The option array below keeps only a pointer into this string, so it must outlive the create
    // call.
    std::string cp = "-Djava.class.path=" + classes.string();
    // -Xrs reduces the JVM's use of signals, so that an interrupt or terminate signal acts on the
    // test program in the usual way.
    JavaVMOption options[] = {{const_cast<char*>(cp.c_str()), nullptr}, {const_cast<char*>("-Xrs"), nullptr}};
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    // Must equal the length of the options array, as the JVM has no other way to know it.
    args.nOptions = 2;
    args.options = options;
    JNIEnv* env = nullptr;
    if (!create || create(&jvm.vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        jvm.error = "JNI_CreateJavaVM failed";
        // A null vm makes SetUp stop with the error text instead of going on with a half-made JVM.
        jvm.vm = nullptr;
        return jvm;
    }
    // The exported natives are in this program, not in a loaded library: bind them by hand.
    // RegisterNatives also checks each name and signature against the Java declarations.
    const std::string S = "Ljava/lang/String;";
    // Spells out six strings and two ints, returning void. The table below points into this
    // string, so it must live until RegisterNatives has run.
    const std::string appInfo = "(" + S + S + S + S + S + S + "II)V";
    std::vector<JNINativeMethod> g = {
        {(char*)"nativeCallAppInfo", (char*)appInfo.c_str(), fn(Java_com_txlib_assist_G_nativeCallAppInfo)},
        {(char*)"nativeGetIntValue", (char*)"(I)I", fn(Java_com_txlib_assist_G_nativeGetIntValue)},
        {(char*)"nativeGetInt64Value", (char*)"(I)J", fn(Java_com_txlib_assist_G_nativeGetInt64Value)},
        {(char*)"nativeOnSendIntValue", (char*)"(I)V", fn(Java_com_txlib_assist_G_nativeOnSendIntValue)},
        {(char*)"nativeAppFinish", (char*)"()V", fn(Java_com_txlib_assist_G_nativeAppFinish)},
        {(char*)"nativeOnGoogleSave", (char*)"(I)V", fn(Java_com_txlib_assist_G_nativeOnGoogleSave)},
        {(char*)"nativeOnGoogleLoad", (char*)"(I)V", fn(Java_com_txlib_assist_G_nativeOnGoogleLoad)},
        {(char*)"nativeOnGoogleLoadWithData", (char*)"(Ljava/lang/String;)V",
         fn(Java_com_txlib_assist_G_nativeOnGoogleLoadWithData)},
        {(char*)"nativeGoogleLoginSuccess", (char*)"()V", fn(Java_com_txlib_assist_G_nativeGoogleLoginSuccess)},
        {(char*)"nativeAchieveSyncComplete", (char*)"()V", fn(Java_com_txlib_assist_G_nativeAchieveSyncComplete)},
        {(char*)"nativeOnInerstialAds", (char*)"(I)V", fn(Java_com_txlib_assist_G_nativeOnInerstialAds)},
        {(char*)"nativeOnRewardAds", (char*)"(I)V", fn(Java_com_txlib_assist_G_nativeOnRewardAds)},
        {(char*)"nativeOnReview", (char*)"(I)V", fn(Java_com_txlib_assist_G_nativeOnReview)},
    };
    std::vector<JNINativeMethod> prev = {{(char*)"nativeonPrevSave", (char*)"(ILjava/lang/String;)V",
                                          fn(Java_com_txlib_assist_PrevSave_nativeonPrevSave)}};
    // The second class is not tried when the first fails, so the exception printed belongs to the
    // first failure.
    if (!registerNatives(env, kG, g) || !registerNatives(env, "com/txlib/assist/PrevSave", prev)) {
        env->ExceptionDescribe();
        env->ExceptionClear();
        jvm.error = "RegisterNatives failed";
    }
    return jvm;
}

// The static runs startJvm on first use only. A failed start is kept too, so later tests report
// the same error without compiling again.
const Jvm& theJvm() {
    static Jvm jvm = startJvm();
    return jvm;
}

// Returns the calls logged since the last take, one per line, and empties the log. It goes through
// the bridge itself, so the Java layer must be installed.
std::string takeCalls() { return JNIAddon::CallStringReturnJavaFunc(kG, "takeCalls", "()Ljava/lang/String;"); }

// Sets a switch in the Java class directly, past the bridge. The JVM outlives the test, so a
// changed switch must be set back.
void setStaticBool(const char* field, bool value) {
    JNIEnv* env = JniJavaLayer::envFor(theJvm().vm);
    jclass k = env->FindClass(kG);
    env->SetStaticBooleanField(k, env->GetStaticFieldID(k, field, "Z"), value);
    env->DeleteLocalRef(k);
}

class Jni : public ::testing::Test {
  protected:
    void SetUp() override {
        const Jvm& jvm = theJvm();
        ASSERT_NE(jvm.vm, nullptr) << jvm.error;
        ASSERT_EQ(jvm.error, "");
        JniJavaLayer::setVM(jvm.vm);
        JavaLayer::Set(std::make_unique<JniJavaLayer>(jvm.vm));
        m_dir = fs::temp_directory_path() / ("gostop_jvm_" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        eng::FileUtils::getInstance().setWritablePath(m_dir.string() + "/");
        eng::Director::getInstance().reset();
        eng::Director::getInstance().runWithScene(eng::Scene::create());
        // The log is static in the shared JVM; emptying it keeps calls from earlier tests out of
        // this one.
        takeCalls();
    }
    void TearDown() override {
        // Wait for the Java threads first, so that none calls into the game during the reset. The
        // 20 frames, 0.4 seconds of game time, then let queued results run out, and the Java layer
        // goes only after that because this call needs it.
        JNIAddon::Call(kG, "joinWorkers", "()V");
        frames(20, 0.02f);
        eng::Director::getInstance().reset();
        JavaLayer::Set(nullptr);
        fs::remove_all(m_dir);
    }
    // Moves game time forward without waiting: each loop tells the engine that dt seconds have
    // passed.
    static void frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i)
            eng::Director::getInstance().mainLoop(dt);
    }
    fs::path m_dir;
};

} // namespace

TEST_F(Jni, CallsArriveWithTheirArgumentsAndResultsComeBack) {
    struct Case {
        std::function<void()> op;
        const char* received;
    };
    JNI_Google* google = JNI_Google::GetInstance();
    // The huge score arrives with its fourth digit gone, 9223... as 9220..., while -4 passes
    // unchanged. Leaving out the optional number must give a call without it, not one with a zero.
    const Case cases[] = {
        {[] { JNI_Tool::ShowToast("게임 데이터를 서버에 저장했습니다."); },
         "ShowToast 게임 데이터를 서버에 저장했습니다."},
        {[] { JNI_Tool::SendFBEventPage("level_up", 12); }, "SendFBEventPage level_up 12"},
        {[] { JNI_Tool::SendFBEventPage("game_win"); }, "SendFBEventPage game_win"},
        {[=] { google->SendLeaderBoard(5, 9223000000000000000LL); }, "SendLeaderBoard 5 9220000000000000000"},
        {[=] { google->SendLeaderBoard(2, -4); }, "SendLeaderBoard 2 -4"},
        {[=] { google->SendAchievement(9, 300); }, "SendAchievement 9 300"},
        {[=] { google->SendAchievement(9); }, "SendAchievement 9"},
        {[=] { google->CallLeaderBoard(0); }, "CallLeaderBoard 0"},
        {[] { JNI_Tool::CallNotice(); }, "CallNotice"},
        {[] { JNI_Tool::ShowUMPOption(); }, "ShowUMPOption"},
    };
    for (const Case& c : cases) {
        c.op();
        EXPECT_EQ(takeCalls(), c.received);
    }
    // The Java side answers its argument minus three, here 0 to -3 and in other tests 10 to 7. A
    // wrong result cannot hide behind the bridge's default of 0.
    EXPECT_EQ(JNI_Tool::GetCrossCursor(0), -3);
    EXPECT_EQ(JNI_Tool::GetCrossOpen(), 1);
    EXPECT_EQ(JNI_Tool::GetAppNewVer(), 2);
    EXPECT_TRUE(JNI_Tool::isDisplayUMP());
    EXPECT_FALSE(JNI_Tool::GetCrossReopen());
    // Five calls before one take show that the log keeps their order, one line each.
    EXPECT_EQ(takeCalls(), "GetCrossCursor 0\nGetCrossOpen\nGetAppNewVer\nisDisplayUMP\nGetCrossReopen");
}

TEST_F(Jni, TextsCrossAsUtf8BothWays) {
    // The explicit length 3 keeps the text with a zero byte whole. JNI's own modified UTF-8 writes
    // zero bytes and emoji differently from standard UTF-8, which is why both are in the list.
    const std::string texts[] = {"", "plain", "고스톱 모라비", "냥 😀 ✓", std::string("a\0b", 3)};
    // Counted in code points: the fourth text has five, though its emoji takes two UTF-16 units
    // and would make a plain Java length six.
    const int codePoints[] = {0, 5, 7, 5, 3};
    for (size_t i = 0; i < std::size(texts); ++i) {
        JavaResult echoed = JNIAddon::Call(kG, "echo", "(Ljava/lang/String;)Ljava/lang/String;", {texts[i]});
        ASSERT_TRUE(echoed.called);
        EXPECT_EQ(std::get<std::string>(echoed.value), texts[i]);
        JavaResult n = JNIAddon::Call(kG, "codePoints", "(Ljava/lang/String;)I", {texts[i]});
        EXPECT_EQ(std::get<int32_t>(n.value), codePoints[i]) << texts[i];
    }
    EXPECT_EQ(JNIAddon::CallStringReturnJavaFunc(kG, "nullText", "()Ljava/lang/String;"), "");
}

TEST_F(Jni, TheCloudImageArrivesWhole) {
    std::vector<uint8_t> image;
    ASSERT_TRUE(JNI_Google::GetInstance()->getGoogleGamesLoadedData(image));
    ASSERT_EQ(image.size(), 1348u);
    // The pattern wraps at 256, so byte 36 is 255 and byte 37 is 6. Values above 127 are negative
    // bytes in Java and must come back unsigned.
    for (size_t i = 0; i < image.size(); ++i)
        ASSERT_EQ(image[i], uint8_t(i * 7 + 3)) << i;
    setStaticBool("loadedIsNull", true);
    // An EXPECT rather than an ASSERT, so that the switch is set back even when this check fails.
    EXPECT_FALSE(JNI_Google::GetInstance()->getGoogleGamesLoadedData(image));
    setStaticBool("loadedIsNull", false);
}

TEST_F(Jni, MissingMethodsAndThrownExceptionsGiveDefaultsAndLeaveTheJvmUsable) {
    EXPECT_FALSE(JNIAddon::Call(kG, "NoSuchMethod", "()V").called);
    // Methods are found by name and signature together, so an existing name with another signature
    // counts as missing.
    EXPECT_FALSE(JNIAddon::Call(kG, "GetCrossCursor", "()I").called) << "wrong signature";
    EXPECT_FALSE(JNIAddon::Call("com/txlib/assist/Nothing", "x", "()V").called);
    // A Java method that throws gives the typed helper's default, 0, while the general call below
    // reports it as not called.
    EXPECT_EQ(JNIAddon::CallIntReturnJavaFunc(kG, "fails", "()I"), 0);
    EXPECT_FALSE(JNIAddon::Call(kG, "fails", "()I").called);
    EXPECT_EQ(JNI_Tool::GetCrossCursor(10), 7) << "the next call works";
    JNIEnv* env = JniJavaLayer::envFor(theJvm().vm);
    EXPECT_FALSE(env->ExceptionCheck());
}

TEST_F(Jni, AThreadNotKnownToTheJvmIsAttachedForTheCall) {
    int cursor = 0;
    // A JNIEnv belongs to one thread, so this new thread needs its own. Joining before the check
    // makes cursor safe to read, and 4 gives 1.
    std::thread t([&] { cursor = JNI_Tool::GetCrossCursor(4); });
    t.join();
    EXPECT_EQ(cursor, 1);
}

TEST_F(Jni, NativeMethodsCalledFromJavaReachTheGame) {
    AppManager* app = AppManager::GetInstance();
    // A known start value makes the change to 105 visible as the work of the Java answer.
    app->m_iAppVersion = 100;
    JNI_Tool::CallAppInfo(); // this Java layer answers inside the call
    EXPECT_EQ(app->m_iAppVersion, 105);
    EXPECT_EQ(app->m_appInfo.m_sText[0], "고스톱");
    EXPECT_EQ(app->m_appInfo.m_sText[3], "Version 1.0.5 😀");
    EXPECT_EQ(app->m_appInfo.m_iValue[1], 8);

    EXPECT_EQ(JNIAddon::CallIntReturnJavaFuncI(kG, "queryInt", "(I)I", 1001), 1);
    EXPECT_EQ(JNIAddon::CallIntReturnJavaFuncI(kG, "queryInt", "(I)I", 3), 0);
    JavaResult t = JNIAddon::Call(kG, "queryLong", "(I)J", {int32_t(1001)});
    ASSERT_TRUE(t.called);
    int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // The clock is read after the call, so the two times may fall in different seconds; two
    // seconds of slack covers that.
    EXPECT_NEAR(double(std::get<int64_t>(t.value)), double(now), 2.0);
}

TEST_F(Jni, CloudResultsFromAJavaThreadWaitForTheMainThread) {
    int saved = 0;
    JNI_Google::GetInstance()->requestGoogleSave([&] { ++saved; }, nullptr);
    JNIAddon::Call(kG, "joinWorkers", "()V"); // the Java worker has called nativeOnGoogleSave
    EXPECT_EQ(saved, 0);
    // The result was already queued when the worker ended, so a single frame is enough to deliver
    // it.
    frames(1);
    EXPECT_EQ(saved, 1);
}

TEST_F(Jni, AdResultsFromJavaPassTheTimer) {
    int rewarded = 0, failedCode = 0;
    JNI_RewardAds::GetInstance()->showRewardAds(
        0, [&] { ++rewarded; }, [&](int c) { failedCode = c; });
    EXPECT_EQ(takeCalls(), "ShowVideoAD 0");
    EXPECT_EQ(rewarded, 0);
    // Six frames of 0.02 seconds give 0.12 seconds of game time, enough for the timer to hand over
    // the result.
    frames(6, 0.02f);
    EXPECT_EQ(rewarded, 1) << "code 10 rewards";
    JNI_RewardAds::GetInstance()->showRewardAds(
        1, [&] { ++rewarded; }, [&](int c) { failedCode = c; });
    frames(6, 0.02f);
    EXPECT_EQ(failedCode, 1);
}

TEST_F(Jni, ThePreviousSaveArrivesWithItsText) {
    JNIEnv* env = JniJavaLayer::envFor(theJvm().vm);
    auto setPrev = [&](int code, const char* text) {
        jclass k = env->FindClass("com/txlib/assist/PrevSave");
        jmethodID set = env->GetStaticMethodID(k, "set", "(ILjava/lang/String;)V");
        jstring s = text ? newJavaString(env, text) : nullptr;
        env->CallStaticVoidMethod(k, set, (jint)code, s);
        // This thread never returns to Java, which would free local references by itself, so they
        // are released by hand.
        if (s) env->DeleteLocalRef(s);
        env->DeleteLocalRef(k);
    };
    int found = 0, none = 0;
    setPrev(1, "_m_l유저머니=98765\n_m_i유저레벨=4\n");
    JNI_PrevSave::GetInstance()->getPrevSaveData([&] { ++found; }, [&] { ++none; });
    EXPECT_EQ(found, 1) << "the callbacks run inside the native method";
    EXPECT_EQ(G::GetInstance()->m_l유저머니, 98765);
    EXPECT_EQ(G::GetInstance()->m_i유저레벨, 4);

    setPrev(0, nullptr);
    JNI_PrevSave::GetInstance()->getPrevSaveData([&] { ++found; }, [&] { ++none; });
    EXPECT_EQ(none, 1);
    // The 98765 loaded before must not survive an answer that carries no save.
    EXPECT_EQ(G::GetInstance()->m_l유저머니, 1000);

    JNIAddon::Call(kG, "sendLoadText", "(Ljava/lang/String;)V", {std::string("_m_l유저머니=555\n")});
    EXPECT_EQ(G::GetInstance()->m_l유저머니, 555);
}

TEST_F(Jni, OnLoadKeepsTheVmAndInstallsTheProvider) {
    // Both are cleared first, so whatever is found afterwards can only come from JNI_OnLoad.
    JavaLayer::Set(nullptr);
    JniJavaLayer::setVM(nullptr);
    EXPECT_EQ(JNI_OnLoad(theJvm().vm, nullptr), JNI_VERSION_1_6);
    EXPECT_EQ(JniJavaLayer::vm(), theJvm().vm);
    ASSERT_NE(JavaLayer::Get(), nullptr);
    EXPECT_EQ(JNI_Tool::GetCrossCursor(5), 2);
}

TEST(JniLibrary, ExportsEveryNativeMethodByItsJavaName) {
    const std::string lib = std::string(GOSTOP_BINARY_DIR) + "libgostop_jni.so";
    if (!fs::exists(lib)) GTEST_SKIP() << lib << " is not built (target gostop_jni)";
    // RTLD_LOCAL keeps the library's symbols from mixing with the same functions linked into this
    // program, and the lookups below go through its handle.
    void* handle = dlopen(lib.c_str(), RTLD_LAZY | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    // The JVM finds natives in a loaded library by these names, so a misspelled or hidden one
    // would fail only at its first call from Java.
    const char* names[] = {
        "JNI_OnLoad",
        "Java_com_txlib_assist_G_nativeCallAppInfo",
        "Java_com_txlib_assist_G_nativeGetIntValue",
        "Java_com_txlib_assist_G_nativeGetInt64Value",
        "Java_com_txlib_assist_G_nativeOnSendIntValue",
        "Java_com_txlib_assist_G_nativeAppFinish",
        "Java_com_txlib_assist_G_nativeOnGoogleSave",
        "Java_com_txlib_assist_G_nativeOnGoogleLoad",
        "Java_com_txlib_assist_G_nativeOnGoogleLoadWithData",
        "Java_com_txlib_assist_G_nativeGoogleLoginSuccess",
        "Java_com_txlib_assist_G_nativeAchieveSyncComplete",
        "Java_com_txlib_assist_G_nativeOnInerstialAds",
        "Java_com_txlib_assist_G_nativeOnRewardAds",
        "Java_com_txlib_assist_G_nativeOnReview",
        "Java_com_txlib_assist_PrevSave_nativeonPrevSave",
    };
    for (const char* name : names)
        EXPECT_NE(dlsym(handle, name), nullptr) << name;
}
