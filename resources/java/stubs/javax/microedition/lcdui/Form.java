// Compile-time declaration of the MIDP 2.0 class; the phone supplies the real one.
package javax.microedition.lcdui;

public class Form extends Screen {
    public Form(String title) {}
    public native int append(Item item);
    public native int append(String str);
    public native void deleteAll();
}
