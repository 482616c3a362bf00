// Compile-time declaration of the CLDC 1.1 interface; the phone supplies the real one.
package java.lang;

public interface Runnable {
    void run();
}
