// The title screen, drawn the Nokia way: a full-screen canvas and a
// gradient painted pixel by pixel through DirectGraphics.
package demo;

import com.nokia.mid.ui.DirectGraphics;
import com.nokia.mid.ui.DirectUtils;
import com.nokia.mid.ui.FullCanvas;
import javax.microedition.lcdui.Graphics;

public class SplashCanvas extends FullCanvas {
    private static final int BAND_WIDTH = 16;
    private static final int BAND_HEIGHT = 8;
    // DirectGraphics.TYPE_USHORT_4444_ARGB; games had the value compiled in.
    private static final int USHORT_4444_ARGB = 4444;

    private final DemoMIDlet midlet;
    private final short[] band = new short[BAND_WIDTH * BAND_HEIGHT];

    SplashCanvas(DemoMIDlet midlet) {
        this.midlet = midlet;
        for (int i = 0; i < band.length; i++) {
            int shade = (i % BAND_WIDTH) * 15 / (BAND_WIDTH - 1);
            band[i] = (short) (0xF000 | shade << 8 | shade << 4 | 0xF);
        }
    }

    public void paint(Graphics g) {
        DirectGraphics direct = DirectUtils.getDirectGraphics(g);
        for (int y = 0; y < getHeight(); y += BAND_HEIGHT) {
            for (int x = 0; x < getWidth(); x += BAND_WIDTH) {
                direct.drawPixels(band, false, 0, BAND_WIDTH, x, y, BAND_WIDTH, BAND_HEIGHT, 0,
                        USHORT_4444_ARGB);
            }
        }
        g.setColor(0xFFFFFF);
        g.drawString("Cobaltrix", getWidth() / 2, getHeight() / 2, Graphics.TOP | Graphics.HCENTER);
    }

    protected void keyPressed(int keyCode) {
        midlet.showGame();
    }
}
