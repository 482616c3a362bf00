// Test stand-in for the MIDP 2.0 game canvas: records its construction.
package javax.microedition.lcdui.game;

import cobaltrix.test.Platform;
import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Graphics;

public abstract class GameCanvas extends Canvas {
    protected GameCanvas(boolean suppressKeyEvents) {
        Platform.record("GameCanvas(" + suppressKeyEvents + ")");
    }

    public void paint(Graphics g) {}
}
