// Compile-time declaration of the MIDP 2.0 class; the phone supplies the real one.
package javax.microedition.lcdui;

public abstract class Screen extends Displayable {
    Screen() {}
}
