// Motorola V300..V600 codes, kept in a field and read by the game loop.
package keys;

import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Graphics;

public class MotorolaPositive extends Canvas implements Runnable {
    int lastKey;
    int action;
    protected void keyPressed(int keyCode) { lastKey = keyCode; }
    public void run() {
        if (lastKey == 21) action = 1;
        if (lastKey == 22) action = 2;
        if (lastKey == 20) action = 3;
        if (lastKey == 1 || lastKey == 6) action = 4;
        if (lastKey == 2 || lastKey == 5) action = 5;
    }
    protected void paint(Graphics g) {}
}
