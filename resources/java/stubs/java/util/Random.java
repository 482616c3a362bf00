// Compile-time declaration of the CLDC 1.1 class; the phone supplies the real one.
package java.util;

public class Random {
    public Random() {}
    public Random(long seed) {}
    public native void setSeed(long seed);
    public native int nextInt();
    public native int nextInt(int n);
    public native long nextLong();
}
