// Test stand-in for the helper canvas: forwards the renamed key handler and
// hands out its own fonts, so a run shows which code a patched class reaches.
package com.zidodevudurududu;

import javax.microedition.lcdui.Font;

public abstract class CanvasPlus extends javax.microedition.lcdui.Canvas {
    protected void keyPressed(int keyCode) { keyPressee(keyCode * 10); }
    protected void keyPressee(int keyCode) {}
    public static Font getFont(int face, int style, int size) { return new Font("helper"); }
}
