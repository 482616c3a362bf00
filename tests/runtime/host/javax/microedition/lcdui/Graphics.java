// Test stand-in for MIDP Graphics: records every drawing call with its
// arguments, colours in hexadecimal.
package javax.microedition.lcdui;

import cobaltrix.test.Platform;

public class Graphics {
    public static final int SOLID = 0;
    public static final int TOP = 16;
    public static final int LEFT = 4;

    private final String target;
    private int color;

    public Graphics(String target) {
        this.target = target;
    }

    private void record(String call) {
        Platform.record(target + "." + call);
    }

    public void setColor(int rgb) {
        color = rgb;
        record("setColor(" + Integer.toHexString(rgb) + ")");
    }

    public int getColor() {
        return color;
    }

    public void setStrokeStyle(int style) {
        record("setStrokeStyle(" + style + ")");
    }

    public void drawLine(int x1, int y1, int x2, int y2) {
        record("drawLine(" + x1 + "," + y1 + "," + x2 + "," + y2 + ")");
    }

    public void drawRect(int x, int y, int w, int h) {
        record("drawRect(" + x + "," + y + "," + w + "," + h + ")");
    }

    public void fillRect(int x, int y, int w, int h) {
        record("fillRect(" + x + "," + y + "," + w + "," + h + ")");
    }

    public void fillTriangle(int x1, int y1, int x2, int y2, int x3, int y3) {
        record("fillTriangle(" + x1 + "," + y1 + "," + x2 + "," + y2 + "," + x3 + "," + y3 + ")");
    }

    public void drawImage(Image img, int x, int y, int anchor) {
        record("drawImage(" + img + "," + x + "," + y + "," + anchor + ")");
    }

    public void drawRegion(Image img, int xs, int ys, int w, int h, int transform, int x, int y,
                           int anchor) {
        record("drawRegion(" + img + "," + xs + "," + ys + "," + w + "," + h + "," + transform + ","
               + x + "," + y + "," + anchor + ")");
    }

    public void drawRGB(int[] rgb, int offset, int scanlength, int x, int y, int w, int h,
                        boolean alpha) {
        record("drawRGB(" + rgb.length + "," + offset + "," + scanlength + "," + x + "," + y + ","
               + w + "," + h + "," + alpha + ")");
    }
}
