// Compile-time declaration of the CLDC 1.1 class; the phone supplies the real one.
package java.lang;

public final class Boolean {
    public Boolean(boolean value) {}
    public native boolean booleanValue();
}
