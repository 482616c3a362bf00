// Asks another class of the game for its size, and fetches fonts without
// any canvas of its own.
package game;

import javax.microedition.lcdui.Font;

public class Caller {
    public int height(Level level) { return level.getHeight(); }
    public String fonts() {
        return Font.getFont(0, 0, 8).origin + "," + Font.getFont(0, 1, 8).origin;
    }
}
