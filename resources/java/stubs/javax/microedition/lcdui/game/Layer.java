// Compile-time declaration of the MIDP 2.0 class; the phone supplies the real one.
package javax.microedition.lcdui.game;

import javax.microedition.lcdui.Graphics;

public abstract class Layer {
    Layer() {}
    public native void setPosition(int x, int y);
    public native void move(int dx, int dy);
    public final native int getX();
    public final native int getY();
    public final native int getWidth();
    public final native int getHeight();
    public native void setVisible(boolean visible);
    public final native boolean isVisible();
    public abstract void paint(Graphics g);
}
