// Compile-time declaration of the MIDP 2.0 class; the phone supplies the real one.
package javax.microedition.lcdui;

public class TextField extends Item {
    public static final int ANY = 0;
    public static final int NUMERIC = 2;
    public TextField(String label, String text, int maxSize, int constraints) {}
    public native String getString();
    public native void setString(String text);
}
