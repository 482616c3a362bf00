// Compile-time declaration of the CLDC 1.1 class; the phone supplies the real one.
package java.lang;

public final class Character {
    public Character(char value) {}
    public native char charValue();
    public static native boolean isDigit(char ch);
    public static native boolean isLowerCase(char ch);
    public static native boolean isUpperCase(char ch);
    public static native int digit(char ch, int radix);
}
