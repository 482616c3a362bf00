// Compile-time declaration of the CLDC 1.1 class; the phone supplies the real one.
package java.lang;

public class StringIndexOutOfBoundsException extends IndexOutOfBoundsException {
    public StringIndexOutOfBoundsException() {}
    public StringIndexOutOfBoundsException(String message) {}
}
