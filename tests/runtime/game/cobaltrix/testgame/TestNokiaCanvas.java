// A Nokia game's full-screen canvas after conversion.
package cobaltrix.testgame;

import cobaltrix.test.Platform;
import com.nokia.mid.ui.FullCanvas;
import javax.microedition.lcdui.Graphics;

public class TestNokiaCanvas extends FullCanvas {
    protected void keyPressee(int code) {
        Platform.record("keyPressee(" + code + ")");
    }

    public void paint(Graphics g) {}
}
