// Test stand-in for the Nokia UI interface of the same name.
package com.nokia.mid.ui;

public interface DirectGraphics {
    void drawPixels(int[] pixels, boolean transparency, int offset, int scanlength, int x, int y,
                    int width, int height, int manipulation, int format);
    void drawPixels(short[] pixels, boolean transparency, int offset, int scanlength, int x, int y,
                    int width, int height, int manipulation, int format);
}
