// Compile-time declaration of the CLDC 1.1 class; the phone supplies the real one.
package java.io;

public class ByteArrayOutputStream extends OutputStream {
    public ByteArrayOutputStream() {}
    public ByteArrayOutputStream(int size) {}
    public native void write(int b);
    public native byte[] toByteArray();
    public native int size();
    public native void reset();
}
