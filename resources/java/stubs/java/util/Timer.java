// Compile-time declaration of the CLDC 1.1 class; the phone supplies the real one.
package java.util;

public class Timer {
    public Timer() {}
    public native void schedule(TimerTask task, long delay);
    public native void schedule(TimerTask task, long delay, long period);
    public native void scheduleAtFixedRate(TimerTask task, long delay, long period);
    public native void cancel();
}
