// Compile-time declaration of the MIDP 2.0 class; the phone supplies the real one.
package javax.microedition.lcdui;

public abstract class Item {
    Item() {}
    public native String getLabel();
    public native void setLabel(String label);
}
