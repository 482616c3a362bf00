// Compile-time declaration of the MIDP 2.0 class; the phone supplies the real one.
package javax.microedition.lcdui;

public class Display {
    private Display() {}
    public static native Display getDisplay(javax.microedition.midlet.MIDlet m);
    public native Displayable getCurrent();
    public native void setCurrent(Displayable nextDisplayable);
    public native void callSerially(Runnable r);
    public native boolean isColor();
    public native int numColors();
    public native boolean vibrate(int duration);
    public native boolean flashBacklight(int duration);
}
