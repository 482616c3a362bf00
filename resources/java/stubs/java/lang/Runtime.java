// Compile-time declaration of the CLDC 1.1 class; the phone supplies the real one.
package java.lang;

public class Runtime {
    private Runtime() {}
    public static native Runtime getRuntime();
    public native long freeMemory();
    public native long totalMemory();
    public native void gc();
}
