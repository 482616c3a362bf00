// Compile-time declaration of the MIDP 2.0 class; the phone supplies the real one.
package javax.microedition.rms;

public class RecordStoreException extends Exception {
    public RecordStoreException() {}
    public RecordStoreException(String message) {}
}
