// Compile-time declaration of the CLDC 1.1 class; the phone supplies the real one.
package java.lang;

public final class System {
    private System() {}
    public static final java.io.PrintStream out = null;
    public static final java.io.PrintStream err = null;
    public static native long currentTimeMillis();
    public static native void arraycopy(Object src, int srcPos, Object dest, int destPos, int length);
    public static native int identityHashCode(Object x);
    public static native String getProperty(String key);
    public static native void exit(int status);
    public static native void gc();
}
