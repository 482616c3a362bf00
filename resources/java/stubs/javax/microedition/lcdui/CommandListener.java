// Compile-time declaration of the MIDP 2.0 interface; the phone supplies the real one.
package javax.microedition.lcdui;

public interface CommandListener {
    void commandAction(Command c, Displayable d);
}
