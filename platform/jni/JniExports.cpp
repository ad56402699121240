// The native methods of the Java classes com.txlib.assist.G and com.txlib.assist.PrevSave.
// Each converts its arguments and calls the bridge's function of the same name.
#include <jni.h>

#include <memory>
#include <string>

#include "bridge/NativeMethods.h"
#include "platform/jni/JniExports.h"
#include "platform/jni/JniJavaLayer.h"

extern "C" {

// The JVM runs this once while loading the library, before Java can call the other exports, so the
// VM pointer and the Java layer are in place first.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JniJavaLayer::setVM(vm);
    JavaLayer::Set(std::make_unique<JniJavaLayer>(vm));
    // This is the version envFor asks GetEnv for; the JVM refuses to load a library that returns a
    // version it does not support.
    return JNI_VERSION_1_6;
}

// The JVM finds the function by its name, built from package, class and method, so renaming either
// side breaks the link. A null string reaches the bridge as an empty one.
JNIEXPORT void JNICALL Java_com_txlib_assist_G_nativeCallAppInfo(JNIEnv* env, jclass, jstring s0, jstring s1,
                                                                 jstring s2, jstring s3, jstring s4, jstring s5,
                                                                 jint v0, jint v1) {
    nativeCallAppInfo(fromJavaString(env, s0), fromJavaString(env, s1), fromJavaString(env, s2),
                      fromJavaString(env, s3), fromJavaString(env, s4), fromJavaString(env, s5), v0, v1);
}

JNIEXPORT jint JNICALL Java_com_txlib_assist_G_nativeGetIntValue(JNIEnv*, jclass, jint key) {
    return nativeGetIntValue(key);
}

JNIEXPORT jlong JNICALL Java_com_txlib_assist_G_nativeGetInt64Value(JNIEnv*, jclass, jint key) {
    return nativeGetInt64Value(key);
}

JNIEXPORT void JNICALL Java_com_txlib_assist_G_nativeOnSendIntValue(JNIEnv*, jclass, jint value) {
    nativeOnSendIntValue(value);
}

JNIEXPORT void JNICALL Java_com_txlib_assist_G_nativeAppFinish(JNIEnv*, jclass) { nativeAppFinish(); }

JNIEXPORT void JNICALL Java_com_txlib_assist_G_nativeOnGoogleSave(JNIEnv*, jclass, jint code) {
    nativeOnGoogleSave(code);
}

JNIEXPORT void JNICALL Java_com_txlib_assist_G_nativeOnGoogleLoad(JNIEnv*, jclass, jint code) {
    nativeOnGoogleLoad(code);
}

// Null and empty text look the same to the bridge here, unlike in nativeonPrevSave.
JNIEXPORT void JNICALL Java_com_txlib_assist_G_nativeOnGoogleLoadWithData(JNIEnv* env, jclass, jstring text) {
    nativeOnGoogleLoadWithData(fromJavaString(env, text));
}

JNIEXPORT void JNICALL Java_com_txlib_assist_G_nativeGoogleLoginSuccess(JNIEnv*, jclass) { nativeGoogleLoginSuccess(); }

JNIEXPORT void JNICALL Java_com_txlib_assist_G_nativeAchieveSyncComplete(JNIEnv*, jclass) {
    nativeAchieveSyncComplete();
}

JNIEXPORT void JNICALL Java_com_txlib_assist_G_nativeOnInerstialAds(JNIEnv*, jclass, jint code) {
    nativeOnInerstialAds(code);
}

JNIEXPORT void JNICALL Java_com_txlib_assist_G_nativeOnRewardAds(JNIEnv*, jclass, jint code) {
    nativeOnRewardAds(code);
}

JNIEXPORT void JNICALL Java_com_txlib_assist_G_nativeOnReview(JNIEnv*, jclass, jint code) { nativeOnReview(code); }

JNIEXPORT void JNICALL Java_com_txlib_assist_PrevSave_nativeonPrevSave(JNIEnv* env, jclass, jint code, jstring text) {
    // Null is passed on as null, because fromJavaString would turn it into an empty text and the
    // bridge could not tell the two apart.
    if (!text) {
        nativeonPrevSave(code, nullptr);
        return;
    }
    // The named string owns the bytes behind c_str(), so the pointer given to the bridge is valid
    // only until this function returns.
    std::string utf8 = fromJavaString(env, text);
    nativeonPrevSave(code, utf8.c_str());
}

} // extern "C"
