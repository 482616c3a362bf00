// Test stand-in for the MIDP 2.0 game canvas.
package javax.microedition.lcdui.game;

public abstract class GameCanvas extends javax.microedition.lcdui.Canvas {
    protected GameCanvas(boolean suppressKeyEvents) {}
}
