// Compile-time declaration of the MIDP 2.0 class; the phone supplies the real one.
package javax.microedition.lcdui;

public abstract class Displayable {
    Displayable() {}
    public native String getTitle();
    public native void setTitle(String s);
    public native boolean isShown();
    public native void addCommand(Command cmd);
    public native void removeCommand(Command cmd);
    public native void setCommandListener(CommandListener l);
    public native int getWidth();
    public native int getHeight();
    protected native void sizeChanged(int w, int h);
}
