// Siemens soft keys, arrows and OK, compared through a local copy.
package keys;

import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Graphics;

public class SiemensCanvas extends Canvas {
    int action;
    protected void keyPressed(int keyCode) {
        int k = keyCode;
        if (k == -1) action = 1;
        else if (k == -4) action = 2;
        else if (k == -26) action = 3;
        else if (k == -59 || k == -60 || k == -61 || k == -62) action = 4;
    }
    protected void paint(Graphics g) {}
}
