// The one way into the Java layer: static methods named by class path, method name and JNI
// signature, forwarded to the installed JavaLayer. When nothing can be called the result is
// the safe default: empty text, 0, false.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/JavaLayer.h"

class JNIAddon {
  public:
    static constexpr const char* kClassG = "com/txlib/assist/G";
    static constexpr const char* kClassPrevSave = "com/txlib/assist/PrevSave";

    // The general call: checks the arguments against the signature before anything is called.
    static JavaResult Call(const std::string& cls, const std::string& method, const std::string& signature,
                           const std::vector<JavaArg>& args = {});
    static JavaResult Call(const char* cls, const char* method, const char* signature,
                           const std::vector<JavaArg>& args = {});

    static void CallVoidReturnJavaFunc(const char* cls, const char* method, const char* signature);
    static void CallVoidReturnJavaFunc(const char* cls, const char* method, const char* signature, int value);
    static void CallVoidReturnJavaFuncL(const char* cls, const char* method, const char* signature, int64_t value);
    static void CallVoidReturnJavaFuncII(const char* cls, const char* method, const char* signature, int a, int b);
    static void CallVoidReturnJavaFuncIL(const char* cls, const char* method, const char* signature, int a, int64_t b);
    static void CallVoidReturnJavaFuncIII(const char* cls, const char* method, const char* signature, int a, int b,
                                          int c);
    static void CallVoidReturnJavaFuncString(const char* cls, const char* method, const char* signature,
                                             const std::string& text);
    static void CallVoidReturnJavaFuncStringI(const char* cls, const char* method, const char* signature,
                                              const std::string& text, int value);
    static int CallIntReturnJavaFunc(const char* cls, const char* method, const char* signature);
    static int CallIntReturnJavaFuncI(const char* cls, const char* method, const char* signature, int value);
    static bool CallBoolReturnJavaFunc(const char* cls, const char* method, const char* signature);
    static std::string CallStringReturnJavaFunc(const char* cls, const char* method, const char* signature);
    static std::string CallStringReturnJavaFunc(const char* cls, const char* method, const char* signature, int value);
    // A byte array result copied into `out` (resized to its length); false for null or no call.
    static bool CallByteArrayReturnJavaFunc(const char* cls, const char* method, const char* signature,
                                            std::vector<uint8_t>& out);

    // "isNetwork" "()Z" of the G class.
    static bool isNetwork();
};
