// Compile-time declaration of the CLDC 1.1 class; the phone supplies the real one.
package java.io;

public class ByteArrayInputStream extends InputStream {
    public ByteArrayInputStream(byte[] buf) {}
    public ByteArrayInputStream(byte[] buf, int offset, int length) {}
    public native int read();
}
