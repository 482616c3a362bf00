// Compile-time declaration of the CLDC 1.1 class; the phone supplies the real one.
package java.lang;

public class IllegalAccessException extends Exception {
    public IllegalAccessException() {}
    public IllegalAccessException(String message) {}
}
