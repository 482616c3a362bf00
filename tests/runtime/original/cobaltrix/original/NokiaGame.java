// A Nokia game's canvas before conversion. It hands itself on as a MIDP
// canvas, so the verifier checks that the class is one: after conversion
// that type is the helper canvas.
package cobaltrix.original;

import com.nokia.mid.ui.FullCanvas;
import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Graphics;

public class NokiaGame extends FullCanvas {
    public NokiaGame() {
        super();
    }

    protected void keyPressed(int code) {
        System.out.println(new StringBuffer("key ").append(code).append(" action ")
                .append(actionOf(this, code)).toString());
    }

    static int actionOf(Canvas canvas, int code) {
        return canvas.getGameAction(code);
    }

    public void paint(Graphics g) {}
}
