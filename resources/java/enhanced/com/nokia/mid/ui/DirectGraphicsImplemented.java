// Nokia's DirectGraphics for MIDP 2.0 phones, enhanced variant: shapes and
// transformed images through MIDP 2.0 Graphics. Pixel drawing is left out
// (the extended variant adds it, at a cost in speed); 16-bit pixels read back
// from the last image that DirectUtils decoded.
package com.nokia.mid.ui;

import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;

public class DirectGraphicsImplemented implements DirectGraphics {
    private Graphics my_g;

    protected DirectGraphicsImplemented(Graphics g) {
        my_g = g;
        g.setStrokeStyle(Graphics.SOLID);
    }

    public void setARGBColor(int argbColor) {
        my_g.setColor(argbColor);
    }

    public void drawTriangle(int x1, int y1, int x2, int y2, int x3, int y3, int argbColor) {
        my_g.setColor(argbColor);
        my_g.drawLine(x1, y1, x2, y2);
        my_g.drawLine(x2, y2, x3, y3);
        my_g.drawLine(x3, y3, x1, y1);
    }

    public void fillTriangle(int x1, int y1, int x2, int y2, int x3, int y3, int argbColor) {
        my_g.setColor(argbColor);
        my_g.fillTriangle(x1, y1, x2, y2, x3, y3);
    }

    // An open figure: no line from the last point back to the first.
    public void drawPolygon(int[] xPoints, int xOffset, int[] yPoints, int yOffset, int nPoints,
                            int argbColor) {
        my_g.setColor(argbColor);
        for (int i = 0; i < nPoints - 1; i++) {
            my_g.drawLine(xPoints[xOffset + i], yPoints[yOffset + i], xPoints[xOffset + i + 1],
                          yPoints[yOffset + i + 1]);
        }
    }

    public void fillPolygon(int[] xPoints, int xOffset, int[] yPoints, int yOffset, int nPoints,
                            int argbColor) {
        drawPolygon(xPoints, xOffset, yPoints, yOffset, nPoints, argbColor);
    }

    public int getNativePixelFormat() {
        return 4444;
    }

    public int getAlphaComponent() {
        return 0;
    }

    public void drawImage(Image img, int x, int y, int anchor, int manipulation) {
        if (manipulation == 0) {
            my_g.drawImage(img, x, y, anchor);
        } else {
            my_g.drawRegion(img, 0, 0, img.getWidth(), img.getHeight(),
                            transformOf(manipulation), x, y, anchor);
        }
    }

    public void drawPixels(int[] pixels, boolean transparency, int offset, int scanlength, int x,
                           int y, int width, int height, int manipulation, int format) {}

    public void drawPixels(byte[] pixels, byte[] transparencyMask, int offset, int scanlength,
                           int x, int y, int width, int height, int manipulation, int format) {}

    public void drawPixels(short[] pixels, boolean transparency, int offset, int scanlength, int x,
                           int y, int width, int height, int manipulation, int format) {}

    public void getPixels(int[] pixels, int offset, int scanlength, int x, int y, int width,
                          int height, int format) {}

    public void getPixels(byte[] pixels, byte[] transparencyMask, int offset, int scanlength,
                          int x, int y, int width, int height, int format) {}

    // Reads the last image decoded by DirectUtils, not the drawing target:
    // MIDP offers no way to read a Graphics back.
    public void getPixels(short[] pixels, int offset, int scanlength, int x, int y, int width,
                          int height, int format) {
        Image source = DirectUtils.src;
        if (source == null || (format != 4444 && format != 444)) {
            return;
        }
        int[] argb = new int[scanlength * height + offset];
        source.getRGB(argb, offset, scanlength, x, y, width, height);
        for (int k = 0; k < argb.length; k++) {
            int c = argb[k];
            pixels[k] = (short) ((((c >>> 24) & 0xFF) >> 4) << 12 | (((c >> 16) & 0xFF) >> 4) << 8
                                 | (((c >> 8) & 0xFF) >> 4) << 4 | ((c & 0xFF) >> 4));
        }
    }

    // Nokia manipulation (flips plus a counter-clockwise quarter turn count)
    // to the MIDP 2.0 transform that produces the same picture.
    private static int transformOf(int manipulation) {
        switch (manipulation) {
            case 90:
                return 6;
            case 180:
                return 3;
            case 270:
                return 5;
            case 8192:
                return 2;
            case 8282:
                return 7;
            case 8372:
                return 1;
            case 8462:
                return 4;
            case 16384:
                return 1;
            case 16474:
                return 4;
            case 16564:
                return 2;
            case 16654:
                return 7;
            case 24576:
                return 3;
            case 24666:
                return 5;
            case 24846:
                return 6;
            default:
                return 0;
        }
    }
}
