// Test stand-in for the MIDP canvas: answers key questions from the
// platform's tables and records every question.
package javax.microedition.lcdui;

import cobaltrix.test.Platform;

public abstract class Canvas extends Displayable {
    public static final int UP = 1;
    public static final int DOWN = 6;
    public static final int LEFT = 2;
    public static final int RIGHT = 5;
    public static final int FIRE = 8;
    public static final int GAME_A = 9;

    protected Canvas() {}

    public int getKeyCode(int gameAction) {
        Platform.record("getKeyCode(" + gameAction + ")");
        return Platform.keyCodes.getOrDefault(gameAction, 0);
    }

    public int getGameAction(int keyCode) {
        Platform.record("getGameAction(" + keyCode + ")");
        return Platform.gameActions.getOrDefault(keyCode, 0);
    }

    public String getKeyName(int keyCode) {
        Platform.record("getKeyName(" + keyCode + ")");
        return "key" + keyCode;
    }

    public void setFullScreenMode(boolean mode) {
        Platform.record("setFullScreenMode(" + mode + ")");
        if (Platform.sizeChangedOnFullScreen) sizeChanged(Platform.width, Platform.height);
    }

    protected void keyPressed(int keyCode) {}

    protected void keyReleased(int keyCode) {}

    protected void keyRepeated(int keyCode) {}

    protected abstract void paint(Graphics g);

    protected void sizeChanged(int w, int h) {}
}
