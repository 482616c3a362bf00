// Compile-time declaration of the CLDC 1.1 class; the phone supplies the real one.
package java.lang;

public class Error extends Throwable {
    public Error() {}
    public Error(String message) {}
}
