// Test stand-in for the MIDP class of the same name: only what the fixtures call.
package javax.microedition.lcdui;

public abstract class Displayable {
    public int getWidth() { return 176; }
    public int getHeight() { return 208; }
}
