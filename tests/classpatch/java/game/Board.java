// A canvas of the game: asks for its own size, fonts and key events.
package game;

import javax.microedition.lcdui.*;

public class Board extends Canvas {
    public int lastKey;
    public int area() { return getWidth() * getHeight(); }
    public Font font() { return Font.getFont(0, 0, 8); }
    protected void keyPressed(int keyCode) { lastKey = keyCode; }
    protected void paint(Graphics g) {}
}
