// Test stand-in for the MIDP font: records every font request.
package javax.microedition.lcdui;

import cobaltrix.test.Platform;

public final class Font {
    public static final int FACE_SYSTEM = 0;
    public static final int FACE_PROPORTIONAL = 64;
    public static final int STYLE_BOLD = 1;
    public static final int SIZE_SMALL = 8;
    public static final int SIZE_MEDIUM = 0;
    public static final int SIZE_LARGE = 16;

    private Font() {}

    public static Font getFont(int face, int style, int size) {
        Platform.record("Font.getFont(" + face + "," + style + "," + size + ")");
        return new Font();
    }

    public static Font getFont(int specifier) {
        Platform.record("Font.getFont(" + specifier + ")");
        return new Font();
    }
}
