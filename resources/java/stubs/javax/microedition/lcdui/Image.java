// Compile-time declaration of the MIDP 2.0 class; the phone supplies the real one.
package javax.microedition.lcdui;

public class Image {
    private Image() {}
    public static native Image createImage(int width, int height);
    public static native Image createImage(Image source);
    public static native Image createImage(Image image, int x, int y, int width, int height, int transform);
    public static native Image createImage(String name) throws java.io.IOException;
    public static native Image createImage(byte[] imageData, int imageOffset, int imageLength);
    public static native Image createImage(java.io.InputStream stream) throws java.io.IOException;
    public static native Image createRGBImage(int[] rgb, int width, int height, boolean processAlpha);
    public native Graphics getGraphics();
    public native int getWidth();
    public native int getHeight();
    public native boolean isMutable();
    public native void getRGB(int[] rgbData, int offset, int scanlength, int x, int y, int width, int height);
}
