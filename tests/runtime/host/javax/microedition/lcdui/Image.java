// Test stand-in for the MIDP image. Images "decoded" from bytes use a test
// format: width, height, then four bytes ARGB per pixel.
package javax.microedition.lcdui;

import cobaltrix.test.Platform;

public class Image {
    private final int width;
    private final int height;
    private final int[] argb;
    private final String name;

    private Image(int width, int height, int[] argb, String name) {
        this.width = width;
        this.height = height;
        this.argb = argb;
        this.name = name;
    }

    public static Image createImage(int width, int height) {
        return new Image(width, height, new int[width * height], "mutable" + width + "x" + height);
    }

    public static Image createImage(byte[] data, int offset, int length) {
        int w = data[offset];
        int h = data[offset + 1];
        int[] argb = new int[w * h];
        for (int i = 0; i < w * h; i++) {
            int at = offset + 2 + 4 * i;
            argb[i] = (data[at] & 0xFF) << 24 | (data[at + 1] & 0xFF) << 16 | (data[at + 2] & 0xFF) << 8
                    | (data[at + 3] & 0xFF);
        }
        return new Image(w, h, argb, "decoded" + w + "x" + h);
    }

    public Graphics getGraphics() {
        return new Graphics(name);
    }

    public int getWidth() {
        return width;
    }

    public int getHeight() {
        return height;
    }

    public void getRGB(int[] rgbData, int offset, int scanlength, int x, int y, int w, int h) {
        for (int j = 0; j < h; j++) {
            for (int i = 0; i < w; i++) {
                rgbData[offset + j * scanlength + i] = argb[(y + j) * width + x + i];
            }
        }
    }

    public String toString() {
        return name;
    }
}
