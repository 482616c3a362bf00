// Compile-time declaration of the CLDC 1.1 class; the phone supplies the real one.
package java.io;

public class IOException extends Exception {
    public IOException() {}
    public IOException(String message) {}
}
