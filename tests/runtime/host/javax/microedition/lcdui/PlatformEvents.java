// Delivers the events a phone would send to a canvas; lives in the canvas's
// package so that it may call the protected handlers.
package javax.microedition.lcdui;

public final class PlatformEvents {
    private PlatformEvents() {}

    public static void press(Canvas c, int keyCode) {
        c.keyPressed(keyCode);
    }

    public static void release(Canvas c, int keyCode) {
        c.keyReleased(keyCode);
    }

    public static void repeat(Canvas c, int keyCode) {
        c.keyRepeated(keyCode);
    }

    public static void resize(Canvas c, int w, int h) {
        c.sizeChanged(w, h);
    }
}
