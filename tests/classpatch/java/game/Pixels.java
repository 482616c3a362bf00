// Draws through the Nokia interface.
package game;

import com.nokia.mid.ui.DirectGraphics;

public class Pixels {
    public void draw(DirectGraphics g, int[] p) { g.drawPixels(p, false, 0, 1, 0, 0, 1, 1, 0, 888); }
}
