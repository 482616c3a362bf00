// Compile-time declaration of the MIDP 2.0 class; the phone supplies the real one.
package javax.microedition.rms;

public class RecordStore {
    private RecordStore() {}
    public static native RecordStore openRecordStore(String recordStoreName, boolean createIfNecessary)
        throws RecordStoreException;
    public native void closeRecordStore() throws RecordStoreException;
    public native int getNumRecords() throws RecordStoreException;
    public native int addRecord(byte[] data, int offset, int numBytes) throws RecordStoreException;
    public native void setRecord(int recordId, byte[] newData, int offset, int numBytes)
        throws RecordStoreException;
    public native byte[] getRecord(int recordId) throws RecordStoreException;
}
