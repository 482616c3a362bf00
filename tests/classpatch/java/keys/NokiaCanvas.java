// Compares key codes the way games for Nokia phones do.
package keys;

import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Graphics;

public class NokiaCanvas extends Canvas {
    int action;
    protected void keyPressed(int keyCode) {
        if (keyCode == -6) action = 1;
        else if (keyCode == -7) action = 2;
        switch (keyCode) {
            case -1: action = 3; break;
            case -2: action = 4; break;
            case -3: action = 5; break;
            case -4: action = 6; break;
            case -5: action = 7; break;
        }
    }
    protected void paint(Graphics g) {}
}
