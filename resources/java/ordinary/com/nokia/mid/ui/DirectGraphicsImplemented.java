// Nokia's DirectGraphics for MIDP 1.0 phones, ordinary variant: only what
// MIDP 1.0 Graphics can do. Filled shapes are outlined, images are drawn
// untransformed, and pixels are drawn one line at a time.
package com.nokia.mid.ui;

import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;

public class DirectGraphicsImplemented implements DirectGraphics {
    private Graphics my_g;

    protected DirectGraphicsImplemented(Graphics g) {
        my_g = g;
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
        drawTriangle(x1, y1, x2, y2, x3, y3, argbColor);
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
        my_g.drawImage(img, x, y, anchor);
    }

    // Column by column, one pixel at a time; transparency, manipulation and
    // format are not looked at.
    public void drawPixels(int[] pixels, boolean transparency, int offset, int scanlength, int x,
                           int y, int width, int height, int manipulation, int format) {
        for (int i = x; i < x + width; i++) {
            for (int j = y; j < y + height; j++) {
                my_g.setColor(pixels[offset + (i - x) + (j - y) * scanlength]);
                my_g.drawLine(i, j, i, j);
            }
        }
    }

    public void drawPixels(byte[] pixels, byte[] transparencyMask, int offset, int scanlength,
                           int x, int y, int width, int height, int manipulation, int format) {
        my_g.drawLine(x, y, width, height);
    }

    // 4444 and 444 pixels, placed as they are, in runs of equal values. A run
    // whose alpha nibble is 0 is transparent in 4444 whatever the flag says;
    // 444 pixels carry no alpha, so they are always drawn.
    public void drawPixels(short[] pixels, boolean transparency, int offset, int scanlength, int x,
                           int y, int width, int height, int manipulation, int format) {
        if (format != 4444 && format != 444) {
            return;
        }
        for (int r = 0; r < height; r++) {
            int row = offset + r * scanlength;
            int c = 0;
            while (c < width) {
                int p = pixels[row + c] & 0xFFFF;
                int end = c;
                while (end + 1 < width && (pixels[row + end + 1] & 0xFFFF) == p) {
                    end++;
                }
                if (format == 444 || ((p >> 12) & 0x0F) != 0) {
                    my_g.setColor(((p >> 8) & 0x0F) * 16 << 16 | ((p >> 4) & 0x0F) * 16 << 8
                                  | (p & 0x0F) * 16);
                    my_g.drawLine(x + c, y + r, x + end, y + r);
                }
                c = end + 1;
            }
        }
    }

    public void getPixels(int[] pixels, int offset, int scanlength, int x, int y, int width,
                          int height, int format) {}

    public void getPixels(byte[] pixels, byte[] transparencyMask, int offset, int scanlength,
                          int x, int y, int width, int height, int format) {}

    public void getPixels(short[] pixels, int offset, int scanlength, int x, int y, int width,
                          int height, int format) {}
}
