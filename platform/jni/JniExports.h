// The exported native methods, declared for whoever registers or calls them directly.
#pragma once
#include <jni.h>

extern "C" {
// C linkage keeps these names unmangled, which the JVM needs to find them by name.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*);
// Parameters after the jclass must follow the Java declaration in order and type: here six
// strings, then two ints, with no result. A mismatch is not caught when the library is built.
JNIEXPORT void JNICALL Java_com_txlib_assist_G_nativeCallAppInfo(JNIEnv*, jclass, jstring, jstring, jstring, jstring,
                                                                 jstring, jstring, jint, jint);
JNIEXPORT jint JNICALL Java_com_txlib_assist_G_nativeGetIntValue(JNIEnv*, jclass, jint);
// The key is a 32-bit int, but the result is a Java long.
JNIEXPORT jlong JNICALL Java_com_txlib_assist_G_nativeGetInt64Value(JNIEnv*, jclass, jint);
JNIEXPORT void JNICALL Java_com_txlib_assist_G_nativeOnSendIntValue(JNIEnv*, jclass, jint);
JNIEXPORT void JNICALL Java_com_txlib_assist_G_nativeAppFinish(JNIEnv*, jclass);
JNIEXPORT void JNICALL Java_com_txlib_assist_G_nativeOnGoogleSave(JNIEnv*, jclass, jint);
JNIEXPORT void JNICALL Java_com_txlib_assist_G_nativeOnGoogleLoad(JNIEnv*, jclass, jint);
JNIEXPORT void JNICALL Java_com_txlib_assist_G_nativeOnGoogleLoadWithData(JNIEnv*, jclass, jstring);
JNIEXPORT void JNICALL Java_com_txlib_assist_G_nativeGoogleLoginSuccess(JNIEnv*, jclass);
JNIEXPORT void JNICALL Java_com_txlib_assist_G_nativeAchieveSyncComplete(JNIEnv*, jclass);
JNIEXPORT void JNICALL Java_com_txlib_assist_G_nativeOnInerstialAds(JNIEnv*, jclass, jint);
JNIEXPORT void JNICALL Java_com_txlib_assist_G_nativeOnRewardAds(JNIEnv*, jclass, jint);
JNIEXPORT void JNICALL Java_com_txlib_assist_G_nativeOnReview(JNIEnv*, jclass, jint);
// This one belongs to the class PrevSave, and the lower-case "on" is part of the name the JVM
// looks up.
JNIEXPORT void JNICALL Java_com_txlib_assist_PrevSave_nativeonPrevSave(JNIEnv*, jclass, jint, jstring);
}
