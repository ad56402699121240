// The calling mechanism: signatures, argument checks, result defaults, and what each bridge
// operation sends across (class, method, signature, arguments).
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "bridge/JNIAddon.h"
#include "bridge/JNI_Google.h"
#include "bridge/JNI_InterstitialAds.h"
#include "bridge/JNI_PrevSave.h"
#include "bridge/JNI_Review.h"
#include "bridge/JNI_RewardAds.h"
#include "bridge/JNI_Tool.h"
#include "bridge/JavaSignature.h"

namespace {

// Checks the native side of the bridge without any Java behind it. A recording layer is installed
// as the JavaLayer, so a bridge call passes through the signature parser and the argument check
// and ends as a Received entry, while the caller gets back the preset answer. The tests look at
// both ends: what was sent, and how the answer, or its absence, turns into a plain return value.
// The request callbacks and silent flags are static or singleton state, so the last test also
// checks how one request overwrites what another left there.
struct Received {
    std::string cls, method, signature;
    std::vector<JavaArg> args;
};

// Records every call and answers with a preset result.
class RecordingLayer : public JavaLayer {
  public:
    // The call is logged before the answer is returned, and the answer does not depend on the
    // arguments. A test must therefore set a value that suits the return type it is about to read.
    JavaResult call(const std::string& cls, const std::string& method, const std::string& signature,
                    const std::vector<JavaArg>& args) override {
        received.push_back({cls, method, signature, args});
        return answer;
    }
    std::vector<Received> received;
    // By default a call counts as made but carries no value, which is enough for operations whose
    // result is ignored.
    JavaResult answer{true, {}};
};

// JavaLayer owns the recorder, while rec is borrowed to reach it after the move. Once a test calls
// JavaLayer::Set(nullptr), rec must not be used again.
class CallMechanism : public ::testing::Test {
  protected:
    void SetUp() override {
        auto layer = std::make_unique<RecordingLayer>();
        rec = layer.get();
        JavaLayer::Set(std::move(layer));
    }
    void TearDown() override { JavaLayer::Set(nullptr); }
    RecordingLayer* rec = nullptr;
};

} // namespace

// Parsing yields either the complete parameter list and return type or nothing at all, so a
// signature with one bad part is refused as a whole.
TEST(JavaSignatureTest, ParsesTheBridgeTypesAndRejectsOthers) {
    using T = JavaType;
    struct Case {
        const char* sig;
        bool ok;
        std::vector<T> params;
        T ret;
    };
    // Parameters are read in order: "(ZF[B)Ljava/lang/String;" gives Bool, Float, Bytes and
    // returns String. "[B" is the one array form accepted here; "[I" is refused, and so is "D".
    const Case cases[] = {
        {"()V", true, {}, T::Void},
        {"(I)I", true, {T::Int}, T::Int},
        {"(IJ)V", true, {T::Int, T::Long}, T::Void},
        {"(Ljava/lang/String;I)V", true, {T::String, T::Int}, T::Void},
        {"()[B", true, {}, T::Bytes},
        {"(ZF[B)Ljava/lang/String;", true, {T::Bool, T::Float, T::Bytes}, T::String},
        {"", false, {}, T::Void},
        {"V", false, {}, T::Void},
        {"(I", false, {}, T::Void},
        {"(V)V", false, {}, T::Void},                  // void is no parameter
        {"()VV", false, {}, T::Void},                  // trailing text
        {"(Ljava/lang/Object;)V", false, {}, T::Void}, // objects other than texts do not cross
        {"(Ljava/lang/String)V", false, {}, T::Void},  // unterminated class name
        {"([I)V", false, {}, T::Void},
        {"(D)V", false, {}, T::Void},
    };
    for (const Case& c : cases) {
        auto sig = JavaSignature::parse(c.sig);
        ASSERT_EQ(sig.has_value(), c.ok) << c.sig;
        // A refused signature has no value to dereference, so the params and ret columns of those
        // rows are not looked at.
        if (!c.ok) continue;
        EXPECT_EQ(sig->params, c.params) << c.sig;
        EXPECT_EQ(sig->ret, c.ret) << c.sig;
    }
}

// The check sits in front of the layer: on a mismatch the recorder sees nothing and the result
// reports called as false, so a caller can tell a refused call from one that was made.
TEST_F(CallMechanism, ArgumentsThatDoNotFitTheSignatureAreNeverSent) {
    struct Case {
        const char* sig;
        std::vector<JavaArg> args;
        bool sent;
    };
    // Types must match exactly, in number and order. int64_t(1) is not narrowed to fit "(I)V", and
    // the two values for "(IJ)V" may not be swapped. A surplus argument for "()V" is refused too,
    // as is the signature "(I", which does not parse.
    const Case cases[] = {
        {"(I)V", {int32_t(1)}, true},
        {"(I)V", {}, false},
        {"(I)V", {int64_t(1)}, false},
        {"(IJ)V", {int32_t(1), int64_t(2)}, true},
        {"(IJ)V", {int64_t(2), int32_t(1)}, false},
        {"(Ljava/lang/String;)V", {std::string("x")}, true},
        {"(Ljava/lang/String;)V", {int32_t(0)}, false},
        {"()V", {int32_t(0)}, false},
        {"(I", {int32_t(0)}, false},
    };
    for (const Case& c : cases) {
        // Emptied for each row, so that the count below belongs to this call alone.
        rec->received.clear();
        JavaResult r = JNIAddon::Call("com/txlib/assist/G", "m", c.sig, c.args);
        EXPECT_EQ(rec->received.size(), c.sent ? 1u : 0u) << c.sig;
        EXPECT_EQ(r.called, c.sent) << c.sig;
    }
}

// Callers of the typed wrappers do not see the called flag, so each wrapper has to turn an
// uncalled result into a fixed value: 0, false or an empty text.
TEST_F(CallMechanism, UncalledMethodsGiveTheSafeDefaults) {
    rec->answer = JavaResult{}; // as when the method is not found
    EXPECT_EQ(JNIAddon::CallIntReturnJavaFunc("c", "m", "()I"), 0);
    EXPECT_EQ(JNIAddon::CallIntReturnJavaFuncI("c", "m", "(I)I", 5), 0);
    EXPECT_FALSE(JNIAddon::CallBoolReturnJavaFunc("c", "m", "()Z"));
    EXPECT_EQ(JNIAddon::CallStringReturnJavaFunc("c", "m", "()Ljava/lang/String;"), "");
    // Filled beforehand to show that a failed call neither clears nor resizes the caller's vector;
    // the return value is the only sign of failure.
    std::vector<uint8_t> out{1, 2, 3};
    EXPECT_FALSE(JNIAddon::CallByteArrayReturnJavaFunc("c", "m", "()[B", out));
    EXPECT_EQ(out.size(), 3u) << "the caller's vector is left alone";

    // Even a provider that claims a value must not leak it through an uncalled result.
    rec->answer.value = int32_t(42);
    EXPECT_EQ(JNIAddon::CallIntReturnJavaFunc("c", "m", "()I"), 0);

    // From here there is no layer at all, and the wrappers must give the same defaults as for a
    // method that was not found. This also destroys the recorder, so rec is dangling for the rest
    // of the test.
    JavaLayer::Set(nullptr);
    EXPECT_FALSE(JNIAddon::isNetwork());
    EXPECT_EQ(JNI_Tool::GetCrossCursor(0), 0);
}

// The variant's alternative has to agree with the wrapper used: an int32_t for the int call, a
// bool for the bool call, and so on. Changing answer.value between calls is enough, since
// answer.called stays true from the default.
TEST_F(CallMechanism, ResultsAreReadByType) {
    rec->answer.value = int32_t(-7);
    EXPECT_EQ(JNIAddon::CallIntReturnJavaFunc("c", "m", "()I"), -7);
    rec->answer.value = true;
    EXPECT_TRUE(JNIAddon::CallBoolReturnJavaFunc("c", "m", "()Z"));
    rec->answer.value = std::string("한글 text");
    EXPECT_EQ(JNIAddon::CallStringReturnJavaFunc("c", "m", "(I)Ljava/lang/String;", 3), "한글 text");
    // The call was made but returned null. For a text this is folded into the empty string, so the
    // caller cannot tell the two apart.
    rec->answer.value = std::monostate{}; // a null string
    EXPECT_EQ(JNIAddon::CallStringReturnJavaFunc("c", "m", "()Ljava/lang/String;"), "");
    rec->answer.value = std::vector<uint8_t>{9, 8, 7};
    std::vector<uint8_t> out;
    EXPECT_TRUE(JNIAddon::CallByteArrayReturnJavaFunc("c", "m", "()[B", out));
    EXPECT_EQ(out, (std::vector<uint8_t>{9, 8, 7}));
    // For an array, null is reported as false, unlike a text, so a loader can tell that there is
    // no data. The check goes through getGoogleGamesLoadedData to cover the path the game uses.
    rec->answer.value = std::monostate{}; // a null array
    EXPECT_FALSE(JNI_Google::GetInstance()->getGoogleGamesLoadedData(out));
}

// Fixes the contract with the Java side, where a method is found by class, name and signature
// together. A change to any string here has to be matched by the provider, or the call is not
// found.
TEST_F(CallMechanism, EveryOperationSendsItsMethodSignatureAndArguments) {
    const std::string G = "com/txlib/assist/G";
    JNI_Google* google = JNI_Google::GetInstance();
    struct Case {
        std::function<void()> op;
        std::string cls, method, signature;
        std::vector<JavaArg> args;
    };
    // Receives the loaded data of one row. It is captured by reference and must outlive the table,
    // whose operations run later in the loop.
    std::vector<uint8_t> bytes;
    // Overloads share a name and differ by signature, as with SendAchievement "(I)V" and "(II)V".
    // A manual and an automatic save look the same on the wire, because the difference stays in
    // the native flags. Leaderboard values are capped at 9220000000000000000: 9223000000000000000
    // and the largest int64_t are both sent as that, while 9000000000000000000 passes unchanged. A
    // null toast text crosses as an empty string.
    const Case cases[] = {
        {[] { JNI_Tool::CallAppInfo(); }, G, "CallAppInfo", "()V", {}},
        {[] { JNI_Tool::ShowToast("안녕"); }, G, "ShowToast", "(Ljava/lang/String;)V", {std::string("안녕")}},
        {[] { JNI_Tool::ShowToast(nullptr); }, G, "ShowToast", "(Ljava/lang/String;)V", {std::string()}},
        {[] { JNI_Tool::CallNotice(); }, G, "CallNotice", "()V", {}},
        {[] { JNI_Tool::CallCrossPop(); }, G, "CallCrossPop", "()V", {}},
        {[] { JNI_Tool::GetCrossOpen(); }, G, "GetCrossOpen", "()I", {}},
        {[] { JNI_Tool::GetCrossReopen(); }, G, "GetCrossReopen", "()I", {}},
        {[] { JNI_Tool::GetCrossCursor(0); }, G, "GetCrossCursor", "(I)I", {int32_t(0)}},
        {[] { JNI_Tool::AskNotificationPermission(); }, G, "AskNotificationPermission", "()V", {}},
        {[] { JNI_Tool::CallPrivacy(); }, G, "CallPrivacy", "()V", {}},
        {[] { JNI_Tool::CallMorePage(); }, G, "CallMorePage", "()V", {}},
        {[] { JNI_Tool::CallMarketBrowser(); }, G, "CallMarketBrowser", "()V", {}},
        {[] { JNI_Tool::CallAppShare(); }, G, "CallAppShare", "()V", {}},
        {[] { JNI_Tool::GetAppNewVer(); }, G, "GetAppNewVer", "()I", {}},
        {[] { JNI_Tool::isDisplayUMP(); }, G, "isDisplayUMP", "()Z", {}},
        {[] { JNI_Tool::ShowUMPOption(); }, G, "ShowUMPOption", "()V", {}},
        {[] { JNI_Tool::SendFBEventPage("game_win"); },
         G,
         "SendFBEventPage",
         "(Ljava/lang/String;)V",
         {std::string("game_win")}},
        {[] { JNI_Tool::SendFBEventPage("level_up", 12); },
         G,
         "SendFBEventPage",
         "(Ljava/lang/String;I)V",
         {std::string("level_up"), int32_t(12)}},
        {[] { JNIAddon::isNetwork(); }, G, "isNetwork", "()Z", {}},
        {[=] { google->requestGoogleSave(nullptr, nullptr); }, G, "requestGoogleSave", "()V", {}},
        {[=] { google->requestGoogleSaveAuto(); }, G, "requestGoogleSave", "()V", {}},
        {[=] { google->requestGoogleLoad(nullptr, nullptr); }, G, "requestGoogleLoad", "()V", {}},
        {[=] { google->requestGoogleLoadStart(nullptr, nullptr); }, G, "requestGoogleLoad", "()V", {}},
        {[=, &bytes] { google->getGoogleGamesLoadedData(bytes); }, G, "getGoogleGamesLoadedData", "()[B", {}},
        {[=] { google->requestGoogleLoadDiscard(); }, G, "requestGoogleLoadDiscard", "()V", {}},
        {[=] { google->GoogleLogin(); }, G, "GoogleLogin", "()V", {}},
        {[=] { google->isGoogleLogin(); }, G, "isGoogleLogin", "()Z", {}},
        {[=] { google->LoadAchievement(); }, G, "LoadAchievement", "()V", {}},
        {[=] { google->SaveAchievement(); }, G, "SaveAchievement", "()V", {}},
        {[=] { google->CallAchievement(); }, G, "CallAchievement", "()V", {}},
        {[=] { google->SendAchievement(7); }, G, "SendAchievement", "(I)V", {int32_t(7)}},
        {[=] { google->SendAchievement(7, 30); }, G, "SendAchievement", "(II)V", {int32_t(7), int32_t(30)}},
        {[=] { google->SendLeaderBoard(4, 123456789012LL); },
         G,
         "SendLeaderBoard",
         "(IJ)V",
         {int32_t(4), int64_t(123456789012LL)}},
        {[=] { google->SendLeaderBoard(1, 9223000000000000000LL); },
         G,
         "SendLeaderBoard",
         "(IJ)V",
         {int32_t(1), int64_t(9220000000000000000LL)}},
        {[=] { google->SendLeaderBoard(6, 9000000000000000000LL); },
         G,
         "SendLeaderBoard",
         "(IJ)V",
         {int32_t(6), int64_t(9000000000000000000LL)}},
        {[=] { google->SendLeaderBoard(6, std::numeric_limits<int64_t>::max()); },
         G,
         "SendLeaderBoard",
         "(IJ)V",
         {int32_t(6), int64_t(9220000000000000000LL)}},
        {[=] { google->CallLeaderBoard(4); }, G, "CallLeaderBoard", "(I)V", {int32_t(4)}},
        {[] { JNI_InterstitialAds::GetInstance()->showInterstialAds(nullptr, nullptr); }, G, "ShowADFront", "()V", {}},
        {[] { JNI_InterstitialAds::GetInstance()->LoadADFront(); }, G, "LoadADFront", "()V", {}},
        {[] { JNI_RewardAds::GetInstance()->showRewardAds(0, nullptr, nullptr); },
         G,
         "ShowVideoAD",
         "(I)V",
         {int32_t(0)}},
        {[] { JNI_Review::GetInstance()->showReview(nullptr, nullptr); }, G, "showReview", "()V", {}},
        {[] { JNI_Review::GetInstance()->requestReview(); }, G, "requestReview", "()V", {}},
        {[] { JNI_Review::GetInstance()->isReadyReview(); }, G, "isReadyReview", "()Z", {}},
        {[] { JNI_PrevSave::GetInstance()->getPrevSaveData(nullptr, nullptr); },
         "com/txlib/assist/PrevSave",
         "chkPrevSave",
         "()V",
         {}},
    };
    for (const Case& c : cases) {
        rec->received.clear();
        c.op();
        // Has to be an assertion that stops the test, because the first entry is read right after
        // it. It also catches an operation that sends a second call.
        ASSERT_EQ(rec->received.size(), 1u) << c.method;
        const Received& r = rec->received[0];
        EXPECT_EQ(r.cls, c.cls) << c.method;
        EXPECT_EQ(r.method, c.method);
        EXPECT_EQ(r.signature, c.signature) << c.method;
        EXPECT_EQ(r.args, c.args) << c.method;
    }
}

// The Java side answers a save or load without saying who asked, so the callbacks and flags left
// by the latest request decide who hears of it and whether a failure is shown.
TEST_F(CallMechanism, RequestsStoreOrEmptyTheirCallbacksAndSetTheSilentFlags) {
    JNI_Google* google = JNI_Google::GetInstance();
    google->requestGoogleSave([] {}, [] {});
    EXPECT_FALSE(google->m_bSilentSave);
    EXPECT_TRUE(JNI_Google::_successCallbackGoogleSave && JNI_Google::_failCallbackGoogleSave);
    // An automatic save replaces the callbacks of the manual one before it with empty ones;
    // otherwise its answer would run callbacks meant for the earlier request.
    google->requestGoogleSaveAuto();
    EXPECT_TRUE(google->m_bSilentSave);
    EXPECT_FALSE(JNI_Google::_successCallbackGoogleSave || JNI_Google::_failCallbackGoogleSave);
    google->requestGoogleSave(nullptr, [] {});
    EXPECT_FALSE(google->m_bSilentSave) << "a manual save shows its failures again";

    google->requestGoogleLoadStart([] {}, [](int) {});
    EXPECT_TRUE(google->m_bSilentLoad);
    google->requestGoogleLoad([] {}, [](int) {});
    EXPECT_FALSE(google->m_bSilentLoad);
    EXPECT_TRUE(JNI_Google::_successCallbackGoogleLoad && JNI_Google::_failCallbackGoogleLoad);
    // Cancels on the native side: both load callbacks are dropped, so a late answer finds no one
    // to call.
    google->Stop_GoogleLoad();
    EXPECT_FALSE(JNI_Google::_successCallbackGoogleLoad || JNI_Google::_failCallbackGoogleLoad);
    // The save request above left this failure callback in a static member, where it would stay
    // for the next test in the process.
    JNI_Google::_failCallbackGoogleSave = nullptr;
}
