// Compile-time declaration of the MIDP 2.0 interface; the phone supplies the real one.
package javax.microedition.lcdui;

public interface Choice {
    int EXCLUSIVE = 1;
    int MULTIPLE = 2;
    int IMPLICIT = 3;
    int POPUP = 4;

    int size();

    String getString(int elementNum);

    int append(String stringPart, Image imagePart);

    int getSelectedIndex();

    void setSelectedIndex(int elementNum, boolean selected);
}
