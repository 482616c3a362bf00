// Test stand-in for the MIDP class: reports the platform's screen size.
package javax.microedition.lcdui;

import cobaltrix.test.Platform;

public abstract class Displayable {
    Displayable() {}

    public int getWidth() {
        return Platform.width;
    }

    public int getHeight() {
        return Platform.height;
    }

    protected void sizeChanged(int w, int h) {}
}
