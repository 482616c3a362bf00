// Motorola E398 codes, handed on to a method of the same class.
package keys;

import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Graphics;

public class MotorolaCanvas extends Canvas {
    int action;
    protected void keyPressed(int keyCode) { handle(true, keyCode); }
    protected void keyReleased(int keyCode) { handle(false, keyCode); }
    private void handle(boolean down, int key) {
        switch (key) {
            case -21: action = 1; break;
            case -22: action = 2; break;
            case -20: action = 3; break;
            case -1: action = 4; break;
            case -6: action = 5; break;
            case -2: action = 6; break;
            case -5: action = 7; break;
        }
    }
    protected void paint(Graphics g) {}
}
