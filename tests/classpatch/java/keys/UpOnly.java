// One code most families call UP and Siemens its left soft key.
package keys;

import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Graphics;

public class UpOnly extends Canvas {
    int action;
    protected void keyPressed(int keyCode) {
        if (keyCode == -1) action = 1;
    }
    protected void paint(Graphics g) {}
}
