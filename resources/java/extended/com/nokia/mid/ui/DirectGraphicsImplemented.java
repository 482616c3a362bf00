// Nokia's DirectGraphics for MIDP 2.0 phones, extended variant: the enhanced
// variant plus pixel drawing. It replaces the enhanced class in games that
// draw pixels, which then run slower: every run of equal 16-bit pixels is a
// line of its own.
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

    // Manipulation and format are not looked at.
    public void drawPixels(int[] pixels, boolean transparency, int offset, int scanlength, int x,
                           int y, int width, int height, int manipulation, int format) {
        my_g.drawRGB(pixels, offset, scanlength, x, y, width, height, transparency);
    }

    // Only the outline of the area.
    public void drawPixels(byte[] pixels, byte[] transparencyMask, int offset, int scanlength,
                           int x, int y, int width, int height, int manipulation, int format) {
        my_g.drawRect(x, y, width, height);
    }

    // 4444 and 444 pixels in runs of equal values, each run one line, placed
    // by the manipulation. Each 4-bit channel n becomes n * 16 + 15.
    public void drawPixels(short[] pixels, boolean transparency, int offset, int scanlength, int x,
                           int y, int width, int height, int manipulation, int format) {
        if (format == 444) {
            transparency = false;
        } else if (format != 4444) {
            return;
        }
        int transform = transformOf(manipulation);
        for (int r = 0; r < height; r++) {
            int row = offset + r * scanlength;
            int c = 0;
            while (c < width) {
                int p = pixels[row + c] & 0xFFFF;
                int end = c;
                while (end + 1 < width && (pixels[row + end + 1] & 0xFFFF) == p) {
                    end++;
                }
                if (!transparency || ((p >> 12) & 0x0F) != 0) {
                    my_g.setColor((((p >> 8) & 0x0F) * 16 + 15) << 16
                                  | (((p >> 4) & 0x0F) * 16 + 15) << 8 | ((p & 0x0F) * 16 + 15));
                    drawRun(transform, x, y, width, height, r, c, end);
                }
                c = end + 1;
            }
        }
    }

    // Draws source pixels c0 .. c1 of source row r as one line, at the place
    // the MIDP transform puts them in a destination whose top-left corner is
    // (x, y). A quarter turn swaps the destination's width and height.
    private void drawRun(int transform, int x, int y, int width, int height, int r, int c0,
                         int c1) {
        int x0;
        int y0;
        int x1;
        int y1;
        switch (transform) {
            case 1: // MIRROR_ROT180: upside down
                x0 = c0;
                x1 = c1;
                y0 = height - 1 - r;
                y1 = y0;
                break;
            case 2: // MIRROR: left to right
                x0 = width - 1 - c0;
                x1 = width - 1 - c1;
                y0 = r;
                y1 = r;
                break;
            case 3: // ROT180
                x0 = width - 1 - c0;
                x1 = width - 1 - c1;
                y0 = height - 1 - r;
                y1 = y0;
                break;
            case 4: // MIRROR_ROT270: rows become columns, top down
                x0 = r;
                x1 = r;
                y0 = c0;
                y1 = c1;
                break;
            case 5: // ROT90: clockwise
                x0 = height - 1 - r;
                x1 = x0;
                y0 = c0;
                y1 = c1;
                break;
            case 6: // ROT270: counter-clockwise, rows become columns, bottom up
                x0 = r;
                x1 = r;
                y0 = width - 1 - c0;
                y1 = width - 1 - c1;
                break;
            case 7: // MIRROR_ROT90
                x0 = height - 1 - r;
                x1 = x0;
                y0 = width - 1 - c0;
                y1 = width - 1 - c1;
                break;
            default:
                x0 = c0;
                x1 = c1;
                y0 = r;
                y1 = r;
                break;
        }
        my_g.drawLine(x + x0, y + y0, x + x1, y + y1);
    }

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
