/*
 * Turns typed C++ calls into calls on the installed JavaLayer and its answers back into plain C++
 * values. The wrappers box their parameters as JavaArg values and go through Call, which takes the
 * parsed signature from a per-thread cache, compares it with the arguments and only then enters
 * the layer. A call that is refused or not made yields a default JavaResult. The void wrappers
 * drop the result, so their callers do not learn whether Java was reached.
 */
#include "bridge/JNIAddon.h"

#include "bridge/JavaSignature.h"

#include <cstring>
#include <optional>
#include <utility>

namespace {

// The game uses a dozen signatures, called some thirty times a round: each is parsed once (per
// thread, so that a call from another thread needs no lock).
const std::optional<JavaSignature>& parsed(const std::string& signature) {
    thread_local std::vector<std::pair<std::string, std::optional<JavaSignature>>> known;
    for (const auto& [text, sig] : known)
        if (text == signature) return sig;
    // Clearing before the append keeps at most 64 entries: the 65th distinct signature empties the
    // list and becomes its only one.
    if (known.size() >= 64) known.clear(); // a caller making up signatures does not grow it for ever
    // A malformed signature is stored too, as a null result, so it is not parsed again while it
    // stays listed.
    known.emplace_back(signature, JavaSignature::parse(signature));
    // This reference lasts only until the next unknown signature on the same thread, since the
    // append may move the entries; Call is done with it before it enters the layer.
    return known.back().second;
}

} // namespace

JavaResult JNIAddon::Call(const std::string& cls, const std::string& method, const std::string& signature,
                          const std::vector<JavaArg>& args) {
    JavaLayer* layer = JavaLayer::Get();
    const std::optional<JavaSignature>& sig = parsed(signature);
    // A call that does not fit its own signature would read garbage on the Java side.
    if (!layer || !sig || !argsMatch(*sig, args)) return {};
    JavaResult r = layer->call(cls, method, signature, args);
    if (!r.called) return {};
    return r;
}

JavaResult JNIAddon::Call(const char* cls, const char* method, const char* signature,
                          const std::vector<JavaArg>& args) {
    // Nearly every call names the G class: its name is not made again for each call.
    static const std::string g(kClassG);
    // Compares the characters, not the pointers, so cls must not be null. Passing a std::string
    // selects the other overload, which does the work.
    if (std::strcmp(cls, kClassG) == 0) return Call(g, method, signature, args);
    return Call(std::string(cls), method, signature, args);
}

namespace {

int intOf(const JavaResult& r) {
    // Only an exact int32_t counts: a bool or a 64-bit answer gives 0.
    if (auto v = std::get_if<int32_t>(&r.value)) return *v;
    return 0;
}

bool boolOf(const JavaResult& r) {
    if (auto v = std::get_if<bool>(&r.value)) return *v;
    // An int answer is accepted as well, so 2 reads as true and 0 as false.
    if (auto v = std::get_if<int32_t>(&r.value)) return *v != 0;
    return false;
}

std::string stringOf(const JavaResult& r) {
    if (auto v = std::get_if<std::string>(&r.value)) return *v;
    return {};
}

} // namespace

void JNIAddon::CallVoidReturnJavaFunc(const char* cls, const char* method, const char* signature) {
    Call(cls, method, signature);
}

void JNIAddon::CallVoidReturnJavaFunc(const char* cls, const char* method, const char* signature, int value) {
    Call(cls, method, signature, {int32_t(value)});
}

void JNIAddon::CallVoidReturnJavaFuncL(const char* cls, const char* method, const char* signature, int64_t value) {
    Call(cls, method, signature, {value});
}

void JNIAddon::CallVoidReturnJavaFuncII(const char* cls, const char* method, const char* signature, int a, int b) {
    Call(cls, method, signature, {int32_t(a), int32_t(b)});
}

void JNIAddon::CallVoidReturnJavaFuncIL(const char* cls, const char* method, const char* signature, int a, int64_t b) {
    Call(cls, method, signature, {int32_t(a), b});
}

void JNIAddon::CallVoidReturnJavaFuncIII(const char* cls, const char* method, const char* signature, int a, int b,
                                         int c) {
    Call(cls, method, signature, {int32_t(a), int32_t(b), int32_t(c)});
}

void JNIAddon::CallVoidReturnJavaFuncString(const char* cls, const char* method, const char* signature,
                                            const std::string& text) {
    Call(cls, method, signature, {text});
}

void JNIAddon::CallVoidReturnJavaFuncStringI(const char* cls, const char* method, const char* signature,
                                             const std::string& text, int value) {
    Call(cls, method, signature, {text, int32_t(value)});
}

int JNIAddon::CallIntReturnJavaFunc(const char* cls, const char* method, const char* signature) {
    return intOf(Call(cls, method, signature));
}

int JNIAddon::CallIntReturnJavaFuncI(const char* cls, const char* method, const char* signature, int value) {
    return intOf(Call(cls, method, signature, {int32_t(value)}));
}

bool JNIAddon::CallBoolReturnJavaFunc(const char* cls, const char* method, const char* signature) {
    return boolOf(Call(cls, method, signature));
}

std::string JNIAddon::CallStringReturnJavaFunc(const char* cls, const char* method, const char* signature) {
    return stringOf(Call(cls, method, signature));
}

std::string JNIAddon::CallStringReturnJavaFunc(const char* cls, const char* method, const char* signature, int value) {
    return stringOf(Call(cls, method, signature, {int32_t(value)}));
}

bool JNIAddon::CallByteArrayReturnJavaFunc(const char* cls, const char* method, const char* signature,
                                           std::vector<uint8_t>& out) {
    JavaResult r = Call(cls, method, signature);
    // The pointer looks into r, so the bytes are moved out before r goes; when there are none, out
    // keeps its old content.
    auto bytes = std::get_if<std::vector<uint8_t>>(&r.value);
    if (!bytes) return false;
    out = std::move(*bytes);
    return true;
}

bool JNIAddon::isNetwork() { return CallBoolReturnJavaFunc(kClassG, "isNetwork", "()Z"); }
