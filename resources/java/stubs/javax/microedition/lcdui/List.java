// Compile-time declaration of the MIDP 2.0 class; the phone supplies the real one.
package javax.microedition.lcdui;

public class List extends Screen implements Choice {
    public static final Command SELECT_COMMAND = null;
    public List(String title, int listType) {}
    public native int size();
    public native String getString(int elementNum);
    public native int append(String stringPart, Image imagePart);
    public native int getSelectedIndex();
    public native void setSelectedIndex(int elementNum, boolean selected);
    public native void deleteAll();
}
