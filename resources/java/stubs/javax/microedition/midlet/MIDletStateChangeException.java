// Compile-time declaration of the MIDP 2.0 class; the phone supplies the real one.
package javax.microedition.midlet;

public class MIDletStateChangeException extends Exception {
    public MIDletStateChangeException() {}
    public MIDletStateChangeException(String message) {}
}
