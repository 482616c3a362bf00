// Compile-time declaration of the CLDC 1.1 class; the phone supplies the real one.
package java.lang;

public class ClassCastException extends RuntimeException {
    public ClassCastException() {}
    public ClassCastException(String message) {}
}
