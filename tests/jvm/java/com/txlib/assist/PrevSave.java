package com.txlib.assist;

// The test's previous-save check: answers with the code and text the test set.
public class PrevSave {
    private static int code = 0;
    private static String text = null;

    public static native void nativeonPrevSave(int code, String text);

    public static void set(int c, String t) {
        code = c;
        text = t;
    }

    public static void chkPrevSave() {
        nativeonPrevSave(code, text);
    }
}
