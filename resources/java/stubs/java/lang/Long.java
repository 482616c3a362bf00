// Compile-time declaration of the CLDC 1.1 class; the phone supplies the real one.
package java.lang;

public final class Long {
    public static final long MIN_VALUE = 0x8000000000000000L;
    public static final long MAX_VALUE = 0x7fffffffffffffffL;
    public Long(long value) {}
    public static native String toString(long i);
    public static native long parseLong(String s) throws NumberFormatException;
    public native long longValue();
}
