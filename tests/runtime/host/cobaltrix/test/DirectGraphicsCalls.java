// Calls DirectGraphics methods on an object of a class loaded at run time.
package cobaltrix.test;

import javax.microedition.lcdui.Image;

final class DirectGraphicsCalls {
    private final Class<?> api;
    private final Object target;

    DirectGraphicsCalls(Class<?> api, Object target) {
        this.api = api;
        this.target = target;
    }

    private Object call(String name, Class<?>[] types, Object... args) throws Exception {
        return api.getMethod(name, types).invoke(target, args);
    }

    private static Class<?>[] ints(int n) {
        Class<?>[] t = new Class<?>[n];
        java.util.Arrays.fill(t, int.class);
        return t;
    }

    int intCall(String name) throws Exception {
        return (Integer) call(name, new Class<?>[0]);
    }

    void triangle(String name, int x1, int y1, int x2, int y2, int x3, int y3, int argb) throws Exception {
        call(name, ints(7), x1, y1, x2, y2, x3, y3, argb);
    }

    void polygon(String name, int[] xs, int xo, int[] ys, int yo, int n, int argb) throws Exception {
        call(name, new Class<?>[] {int[].class, int.class, int[].class, int.class, int.class, int.class},
             xs, xo, ys, yo, n, argb);
    }

    void drawImage(Image img, int x, int y, int anchor, int manipulation) throws Exception {
        call("drawImage", new Class<?>[] {Image.class, int.class, int.class, int.class, int.class},
             img, x, y, anchor, manipulation);
    }

    private static Class<?>[] pixelTypes(Class<?> array, Class<?> second, int ints) {
        Class<?>[] t = new Class<?>[2 + ints];
        t[0] = array;
        t[1] = second;
        for (int i = 2; i < t.length; i++) t[i] = int.class;
        return t;
    }

    void drawShorts(short[] p, boolean transparency, int offset, int scan, int x, int y, int w, int h,
                    int manipulation, int format) throws Exception {
        call("drawPixels", pixelTypes(short[].class, boolean.class, 8), p, transparency, offset, scan, x, y,
             w, h, manipulation, format);
    }

    void drawInts(int[] p, boolean transparency, int offset, int scan, int x, int y, int w, int h,
                  int manipulation, int format) throws Exception {
        call("drawPixels", pixelTypes(int[].class, boolean.class, 8), p, transparency, offset, scan, x, y,
             w, h, manipulation, format);
    }

    void drawBytes(byte[] p, byte[] mask, int offset, int scan, int x, int y, int w, int h,
                   int manipulation, int format) throws Exception {
        call("drawPixels", pixelTypes(byte[].class, byte[].class, 8), p, mask, offset, scan, x, y, w, h,
             manipulation, format);
    }

    void getShorts(short[] p, int offset, int scan, int x, int y, int w, int h, int format)
            throws Exception {
        Class<?>[] t = new Class<?>[8];
        t[0] = short[].class;
        for (int i = 1; i < 8; i++) t[i] = int.class;
        call("getPixels", t, p, offset, scan, x, y, w, h, format);
    }
}
