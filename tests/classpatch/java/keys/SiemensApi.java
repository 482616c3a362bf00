// A game that uses a Siemens API and reads keys only through game actions.
package keys;

import com.siemens.mp.game.Light;
import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Graphics;

public class SiemensApi extends Canvas {
    int action;
    protected void keyPressed(int keyCode) {
        Light.setLightOn();
        action = getGameAction(keyCode);
    }
    protected void paint(Graphics g) {}
}
