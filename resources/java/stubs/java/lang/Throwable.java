// Compile-time declaration of the CLDC 1.1 class; the phone supplies the real one.
package java.lang;

public class Throwable {
    public Throwable() {}
    public Throwable(String message) {}
    public native String getMessage();
    public native String toString();
    public native void printStackTrace();
}
