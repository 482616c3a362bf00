// A canvas that hands every key code to the game's logic class.
package keys;

import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Graphics;

public class Delegating extends Canvas {
    protected void keyPressed(int keyCode) { Logic.onKey(true, keyCode); }
    protected void keyReleased(int keyCode) { Logic.onKey(false, keyCode); }
    protected void paint(Graphics g) {}
}
