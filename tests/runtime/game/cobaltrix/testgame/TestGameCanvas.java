// A game's canvas after conversion: it extends the helper canvas and its key
// handlers carry the names the converter gives them.
package cobaltrix.testgame;

import cobaltrix.test.Platform;
import com.zidodevudurududu.CanvasPlus;
import javax.microedition.lcdui.Graphics;

public class TestGameCanvas extends CanvasPlus {
    public TestGameCanvas() {
        super();
    }

    protected void keyPressee(int code) {
        Platform.record("keyPressee(" + code + ")");
    }

    protected void keyReleasee(int code) {
        Platform.record("keyReleasee(" + code + ")");
    }

    protected void keyRepeatee(int code) {
        Platform.record("keyRepeatee(" + code + ")");
    }

    public void paint(Graphics g) {}
}
