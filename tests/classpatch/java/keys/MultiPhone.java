// One build for several makers: Nokia and Motorola soft keys side by side.
package keys;

import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Graphics;

public class MultiPhone extends Canvas {
    int action;
    protected void keyPressed(int keyCode) {
        if (keyCode == -6 || keyCode == -21) action = 1;
        if (keyCode == -7 || keyCode == -22) action = 2;
    }
    protected void paint(Graphics g) {}
}
