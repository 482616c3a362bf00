// A game canvas before conversion whose size handler uses what its
// constructor sets up: it fails when called from the super constructor.
package cobaltrix.original;

import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Graphics;

public class EagerGame extends Canvas {
    private final int[] size;

    public EagerGame() {
        size = new int[2];
    }

    protected void sizeChanged(int w, int h) {
        size[0] = w;
        size[1] = h;
        System.out.println(new StringBuffer("size ").append(size[0]).append("x").append(size[1])
                .toString());
    }

    public void paint(Graphics g) {}
}
