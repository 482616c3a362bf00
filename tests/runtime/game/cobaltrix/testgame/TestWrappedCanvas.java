// A converted game canvas that extended the MIDP 2.0 game canvas.
package cobaltrix.testgame;

import cobaltrix.test.Platform;
import com.zidodevudurududu.CobaltrixGameCanvas;

public class TestWrappedCanvas extends CobaltrixGameCanvas {
    public TestWrappedCanvas() {
        super(true);
    }

    protected void keyPressee(int code) {
        Platform.record("keyPressee(" + code + ")");
    }
}
