// Key codes kept in fields set once (not compile-time constants), the way
// ported games keep one build's codes: soft keys 21 and 22, Nokia-like
// arrows and OK, as Samsung's E700 sends them.
package keys;

import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Graphics;

public class FieldCodes extends Canvas {
    static int softLeft = 21;
    static int softRight = 22;
    static int up = -1, down = -2, left = -3, right = -4, fire = -5;
    int action;

    protected void keyPressed(int keyCode) {
        if (keyCode == softLeft) action = 1;
        else if (keyCode == softRight) action = 2;
        else if (keyCode == up || keyCode == down) action = 3;
        else if (keyCode == left || keyCode == right) action = 4;
        else if (keyCode == fire) action = 5;
    }
    protected void paint(Graphics g) {}
}
