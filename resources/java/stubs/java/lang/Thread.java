// Compile-time declaration of the CLDC 1.1 class; the phone supplies the real one.
package java.lang;

public class Thread implements Runnable {
    public Thread() {}
    public Thread(Runnable target) {}
    public static native Thread currentThread();
    public static native void yield();
    public static native void sleep(long millis) throws InterruptedException;
    public native void start();
    public native void run();
    public native void interrupt();
    public final native boolean isAlive();
    public final native void setPriority(int newPriority);
    public final native void join() throws InterruptedException;
}
