// Only the right soft key and the green Send key, arrows through game actions.
package keys;

import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Graphics;

public class NokiaSendKey extends Canvas {
    int action;
    protected void keyPressed(int keyCode) {
        if (keyCode == -7 || keyCode == -10) action = 1;
        action += getGameAction(keyCode);
    }
    protected void paint(Graphics g) {}
}
