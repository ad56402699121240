/*
 * Calls static Java methods by name and signature, and converts texts between UTF-8 and Java's
 * UTF-16. A call parses the signature, checks the arguments against it, gets the thread's
 * environment, looks up class and method, packs the arguments into jvalues and picks the JNI call
 * by return type. A failure at any of these steps, or an exception from Java, ends in an empty
 * result with no exception left pending. Local references made on the way are held by a LocalRefs
 * object and released when the call returns.
 */
#include "platform/jni/JniJavaLayer.h"

#include <atomic>

#include "bridge/JavaSignature.h"

namespace {

// Atomic because one thread may store the VM while another reads it.
std::atomic<JavaVM*> s_vm{nullptr};

// Detaches a thread that this layer attached when the thread ends, as the JVM requires.
struct AttachedThread {
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local AttachedThread t_attached;

// Writes one code point as one to four bytes: the lead byte carries the length and top bits, each
// later byte six more bits. U+AC00 becomes EA B0 80.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Decodes UTF-8; a malformed byte becomes U+FFFD so a bad text never aborts the call.
std::u16string toUtf16(const std::string& s) {
    std::u16string out;
    size_t i = 0;
    while (i < s.size()) {
        unsigned char b = s[i];
        char32_t c = 0xFFFD;
        // The leading bits give the sequence length: 110 means 2 bytes, 1110 means 3, 11110 means
        // 4. Anything else, such as a stray continuation byte 0x80, gives 0 and is treated as
        // malformed.
        int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        // A sequence cut off by the end of the text fails here, so the loop below never reads past
        // it.
        bool ok = len > 0 && i + len <= s.size();
        if (ok) {
            // The mask drops the length bits of the lead byte: for length 3 it is 0x0F, so 0xEA
            // leaves 0xA.
            c = len == 1 ? b : b & (0x7F >> len);
            for (int k = 1; k < len; ++k) {
                unsigned char cont = s[i + k];
                if ((cont & 0xC0) != 0x80) {
                    ok = false;
                    break;
                }
                c = (c << 6) | (cont & 0x3F);
            }
        }
        // Surrogate values and values above U+10FFFF are not characters, so they are replaced too.
        // Advancing by one byte only keeps what follows: E0 41 42 gives U+FFFD, then A and B.
        if (!ok || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            c = 0xFFFD;
            len = 1;
        }
        i += len;
        // Code points above the basic plane need two units. U+1F600 less 0x10000 is 0xF600, which
        // splits into D83D and DE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            out += char16_t(0xD800 + (c >> 10));
            out += char16_t(0xDC00 + (c & 0x3FF));
        } else {
            out += char16_t(c);
        }
    }
    return out;
}

// Local references made for one call, freed when it ends.
class LocalRefs {
  public:
    explicit LocalRefs(JNIEnv* env) : m_env(env) {}
    ~LocalRefs() {
        for (jobject o : m_refs)
            m_env->DeleteLocalRef(o);
    }
    // Returns its argument, so a JNI call can be wrapped in place; null is not recorded.
    template <class T> T keep(T o) {
        if (o) m_refs.push_back(o);
        return o;
    }

  private:
    JNIEnv* m_env;
    std::vector<jobject> m_refs;
};

// Fills the jvalue member that matches the argument's type. On false a Java exception may still be
// pending, which the caller has to clear.
bool toJValue(JNIEnv* env, LocalRefs& refs, const JavaArg& arg, jvalue& v) {
    switch (javaTypeOf(arg)) {
    case JavaType::Int:
        v.i = std::get<int32_t>(arg);
        return true;
    case JavaType::Long:
        v.j = std::get<int64_t>(arg);
        return true;
    case JavaType::Bool:
        v.z = std::get<bool>(arg) ? JNI_TRUE : JNI_FALSE;
        return true;
    case JavaType::Float:
        v.f = std::get<float>(arg);
        return true;
    case JavaType::String:
        // The reference stays in refs, so the string outlives this function and is still valid
        // when the method is called.
        v.l = refs.keep(newJavaString(env, std::get<std::string>(arg)));
        return v.l != nullptr;
    case JavaType::Bytes: {
        const auto& bytes = std::get<std::vector<uint8_t>>(arg);
        jbyteArray a = refs.keep(env->NewByteArray((jsize)bytes.size()));
        if (!a) return false;
        env->SetByteArrayRegion(a, 0, (jsize)bytes.size(), reinterpret_cast<const jbyte*>(bytes.data()));
        v.l = a;
        return true;
    }
    case JavaType::Void:
        break;
    }
    return false;
}

// Clears a pending exception; true if there was one.
bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    // Most JNI functions must not be called while an exception is pending, so it is cleared before
    // any further lookup or call.
    env->ExceptionClear();
    return true;
}

} // namespace

// The length is passed explicitly, so an embedded NUL survives. The result is a new local
// reference that the caller has to release, or null if the JVM could not create the string.
jstring newJavaString(JNIEnv* env, const std::string& utf8) {
    std::u16string u = toUtf16(utf8);
    return env->NewString(reinterpret_cast<const jchar*>(u.data()), (jsize)u.size());
}

std::string fromJavaString(JNIEnv* env, jstring s) {
    if (!s) return {};
    jsize n = env->GetStringLength(s);
    const jchar* chars = env->GetStringChars(s, nullptr);
    if (!chars) return {};
    std::string out;
    for (jsize i = 0; i < n; ++i) {
        char32_t c = chars[i];
        // The check on i + 1 keeps a high surrogate at the very end from reading past the text; it
        // is then handled as a lone one.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && chars[i + 1] >= 0xDC00 && chars[i + 1] <= 0xDFFF) {
            // Joins the pair again: D83D and DE00 give U+1F600. The extra increment skips the
            // second unit.
            c = 0x10000 + ((c - 0xD800) << 10) + (chars[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD; // a lone surrogate
        }
        appendUtf8(out, c);
    }
    env->ReleaseStringChars(s, chars);
    return out;
}

JavaVM* JniJavaLayer::vm() { return s_vm.load(); }
void JniJavaLayer::setVM(JavaVM* vm) { s_vm.store(vm); }

JNIEnv* JniJavaLayer::envFor(JavaVM* vm) {
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    jint got = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    // Only a detached thread is attached, and that call fills env. Other errors, such as an
    // unsupported version, give null below.
    if (got == JNI_EDETACHED && vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK)
        return nullptr;
    if (got != JNI_OK && got != JNI_EDETACHED) return nullptr;
    return env;
}

JavaResult JniJavaLayer::call(const std::string& cls, const std::string& method, const std::string& signature,
                              const std::vector<JavaArg>& args) {
    auto sig = JavaSignature::parse(signature);
    JNIEnv* env = envFor(m_vm);
    // The A-style JNI calls cannot check argument types themselves, so a mismatch with the
    // signature has to stop here.
    if (!sig || !argsMatch(*sig, args) || !env) return {};
    LocalRefs refs(env);
    jclass klass = refs.keep(env->FindClass(cls.c_str()));
    if (clearException(env) || !klass) return {};
    jmethodID id = env->GetStaticMethodID(klass, method.c_str(), signature.c_str());
    if (clearException(env) || !id) return {};
    std::vector<jvalue> values(args.size());
    for (size_t i = 0; i < args.size(); ++i)
        if (!toJValue(env, refs, args[i], values[i])) {
            clearException(env);
            return {};
        }

    // Starts as called with an empty value, which is also what a void method or a null string or
    // array returns.
    JavaResult r{true, {}};
    const jvalue* a = values.data();
    switch (sig->ret) {
    case JavaType::Void:
        env->CallStaticVoidMethodA(klass, id, a);
        break;
    case JavaType::Int:
        r.value = int32_t(env->CallStaticIntMethodA(klass, id, a));
        break;
    case JavaType::Long:
        r.value = int64_t(env->CallStaticLongMethodA(klass, id, a));
        break;
    case JavaType::Bool:
        r.value = env->CallStaticBooleanMethodA(klass, id, a) != JNI_FALSE;
        break;
    case JavaType::Float:
        r.value = float(env->CallStaticFloatMethodA(klass, id, a));
        break;
    case JavaType::String: {
        jstring s = refs.keep(static_cast<jstring>(env->CallStaticObjectMethodA(klass, id, a)));
        // With an exception pending the string must not be read; the check after the switch then
        // discards the result.
        if (!env->ExceptionCheck() && s) r.value = fromJavaString(env, s);
        break;
    }
    case JavaType::Bytes: {
        jbyteArray b = refs.keep(static_cast<jbyteArray>(env->CallStaticObjectMethodA(klass, id, a)));
        if (!env->ExceptionCheck() && b) {
            std::vector<uint8_t> bytes(env->GetArrayLength(b));
            env->GetByteArrayRegion(b, 0, (jsize)bytes.size(), reinterpret_cast<jbyte*>(bytes.data()));
            r.value = std::move(bytes);
        }
        break;
    }
    }
    // An exception thrown by the Java method replaces whatever value was stored above with the
    // empty result.
    if (clearException(env)) return {};
    return r;
}
