// Test stand-in for the MIDP font: says where a font came from.
package javax.microedition.lcdui;

public class Font {
    public final String origin;
    public Font(String origin) { this.origin = origin; }
    public static Font getFont(int face, int style, int size) { return new Font("platform"); }
}
