// Compile-time declaration of the CLDC 1.1 class; the phone supplies the real one.
package java.util;

public class Vector {
    public Vector() {}
    public Vector(int initialCapacity) {}
    public native int size();
    public native boolean isEmpty();
    public native Object elementAt(int index);
    public native void setElementAt(Object obj, int index);
    public native void removeElementAt(int index);
    public native void insertElementAt(Object obj, int index);
    public native void addElement(Object obj);
    public native boolean removeElement(Object obj);
    public native void removeAllElements();
    public native boolean contains(Object elem);
    public native int indexOf(Object elem);
}
