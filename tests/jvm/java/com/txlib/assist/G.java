package com.txlib.assist;

import java.util.ArrayList;
import java.util.List;

// The test's own Java layer: records every call it receives and answers through the natives.
public class G {
    private static final List<String> calls = new ArrayList<>();
    private static final List<Thread> workers = new ArrayList<>();

    public static boolean network = true;
    public static boolean loadedIsNull = false;
    public static int saveCode = 100;

    private static synchronized void record(String entry) {
        calls.add(entry);
    }

    // All calls since the last take, one per line.
    public static synchronized String takeCalls() {
        String joined = String.join("\n", calls);
        calls.clear();
        return joined;
    }

    // Natives of the game.
    public static native void nativeCallAppInfo(String a, String b, String c, String d, String e, String f, int x,
                                                int y);
    public static native int nativeGetIntValue(int key);
    public static native long nativeGetInt64Value(int key);
    public static native void nativeOnSendIntValue(int value);
    public static native void nativeAppFinish();
    public static native void nativeOnGoogleSave(int code);
    public static native void nativeOnGoogleLoad(int code);
    public static native void nativeOnGoogleLoadWithData(String text);
    public static native void nativeGoogleLoginSuccess();
    public static native void nativeAchieveSyncComplete();
    public static native void nativeOnInerstialAds(int code);
    public static native void nativeOnRewardAds(int code);
    public static native void nativeOnReview(int code);

    // Answers delivered on the calling (main) thread, as the game expects for these.
    public static void CallAppInfo() {
        record("CallAppInfo");
        nativeCallAppInfo("고스톱", "pkg", "105", "Version 1.0.5 😀", "e", "f", 7, 8);
    }

    public static void ShowToast(String text) { record("ShowToast " + text); }
    public static void CallNotice() { record("CallNotice"); }
    public static void CallCrossPop() { record("CallCrossPop"); }
    public static int GetCrossOpen() { record("GetCrossOpen"); return 1; }
    public static int GetCrossReopen() { record("GetCrossReopen"); return 0; }
    public static int GetCrossCursor(int v) { record("GetCrossCursor " + v); return v - 3; }
    public static void AskNotificationPermission() { record("AskNotificationPermission"); }
    public static void CallPrivacy() { record("CallPrivacy"); }
    public static void CallMorePage() { record("CallMorePage"); }
    public static void CallMarketBrowser() { record("CallMarketBrowser"); }
    public static void CallAppShare() { record("CallAppShare"); }
    public static int GetAppNewVer() { record("GetAppNewVer"); return 2; }
    public static boolean isDisplayUMP() { record("isDisplayUMP"); return true; }
    public static void ShowUMPOption() { record("ShowUMPOption"); }
    public static void SendFBEventPage(String name) { record("SendFBEventPage " + name); }
    public static void SendFBEventPage(String name, int value) { record("SendFBEventPage " + name + " " + value); }
    public static boolean isNetwork() { record("isNetwork"); return network; }

    // Cloud results come from a worker thread, as a platform service would answer.
    public static void requestGoogleSave() {
        record("requestGoogleSave");
        final int code = saveCode;
        startWorker(() -> nativeOnGoogleSave(code));
    }

    public static void requestGoogleLoad() {
        record("requestGoogleLoad");
        startWorker(() -> nativeOnGoogleLoad(200));
    }

    public static byte[] getGoogleGamesLoadedData() {
        record("getGoogleGamesLoadedData");
        if (loadedIsNull)
            return null;
        byte[] image = new byte[1348];
        for (int i = 0; i < image.length; ++i)
            image[i] = (byte) (i * 7 + 3);
        return image;
    }

    public static void requestGoogleLoadDiscard() { record("requestGoogleLoadDiscard"); }
    public static void GoogleLogin() { record("GoogleLogin"); nativeGoogleLoginSuccess(); }
    public static boolean isGoogleLogin() { record("isGoogleLogin"); return true; }
    public static void LoadAchievement() { record("LoadAchievement"); nativeAchieveSyncComplete(); }
    public static void SaveAchievement() { record("SaveAchievement"); }
    public static void CallAchievement() { record("CallAchievement"); }
    public static void SendAchievement(int id) { record("SendAchievement " + id); }
    public static void SendAchievement(int id, int value) { record("SendAchievement " + id + " " + value); }
    public static void SendLeaderBoard(int id, long value) { record("SendLeaderBoard " + id + " " + value); }
    public static void CallLeaderBoard(int id) { record("CallLeaderBoard " + id); }
    public static void ShowADFront() { record("ShowADFront"); nativeOnInerstialAds(network ? 0 : 3); }
    public static void LoadADFront() { record("LoadADFront"); }
    public static void ShowVideoAD(int kind) { record("ShowVideoAD " + kind); nativeOnRewardAds(kind == 0 ? 10 : 1); }
    public static void showReview() { record("showReview"); nativeOnReview(1); }
    public static void requestReview() { record("requestReview"); }
    public static boolean isReadyReview() { record("isReadyReview"); return false; }

    // Helpers of the test.
    public static String echo(String s) { return s; }
    public static int codePoints(String s) { return s.codePointCount(0, s.length()); }
    public static String nullText() { return null; }
    public static int fails() { throw new IllegalStateException("thrown on purpose"); }
    public static int queryInt(int key) { return nativeGetIntValue(key); }
    public static long queryLong(int key) { return nativeGetInt64Value(key); }
    public static void sendLoadText(String text) { nativeOnGoogleLoadWithData(text); }

    private static synchronized void startWorker(Runnable r) {
        Thread t = new Thread(r);
        workers.add(t);
        t.start();
    }

    public static void joinWorkers() throws InterruptedException {
        List<Thread> copy;
        synchronized (G.class) {
            copy = new ArrayList<>(workers);
            workers.clear();
        }
        for (Thread t : copy)
            t.join();
    }
}
