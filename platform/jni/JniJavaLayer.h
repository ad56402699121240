// The Java layer reached through a real JVM: static methods called by name and signature.
#pragma once
#include <jni.h>

#include <string>

#include "platform/JavaLayer.h"

class JniJavaLayer : public JavaLayer {
  public:
    explicit JniJavaLayer(JavaVM* vm) : m_vm(vm) {}

    // Attaches the calling thread when needed; exceptions are cleared and give called = false.
    JavaResult call(const std::string& cls, const std::string& method, const std::string& signature,
                    const std::vector<JavaArg>& args) override;

    // The environment of the calling thread, attaching it when needed; null without a VM.
    static JNIEnv* envFor(JavaVM* vm);

    // The VM kept by JNI_OnLoad (or set by whoever created it).
    static JavaVM* vm();
    static void setVM(JavaVM* vm);

  private:
    JavaVM* m_vm;
};

// Texts across the boundary as real UTF-8 (JNI's own conversions use modified UTF-8, which
// differs for characters outside the basic plane and for NUL).
jstring newJavaString(JNIEnv* env, const std::string& utf8);
// An empty text for null.
std::string fromJavaString(JNIEnv* env, jstring s);
