// Compile-time declaration of the CLDC 1.1 class; the phone supplies the real one.
package java.util;

public abstract class TimerTask implements Runnable {
    protected TimerTask() {}
    public abstract void run();
    public native boolean cancel();
}
