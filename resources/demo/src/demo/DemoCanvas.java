// The playing field: a marker moved with the keys, sized to the screen,
// with a score line in a font the game asks for.
package demo;

import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Font;
import javax.microedition.lcdui.Graphics;

public class DemoCanvas extends Canvas {
    private static final int STEP = 4;

    private final DemoMIDlet midlet;
    private int x = -1;
    private int y = -1;
    private int moves;

    DemoCanvas(DemoMIDlet midlet) {
        this.midlet = midlet;
    }

    protected void paint(Graphics g) {
        int width = getWidth();
        int height = getHeight();
        if (x < 0) {
            x = width / 2;
            y = height / 2;
        }
        g.setColor(0x102040);
        g.fillRect(0, 0, width, height);
        g.setColor(0xF0C020);
        g.fillRect(x - 3, y - 3, 7, 7);
        Font font = Font.getFont(Font.FACE_PROPORTIONAL, Font.STYLE_BOLD, Font.SIZE_MEDIUM);
        g.setFont(font);
        g.setColor(0xFFFFFF);
        // CLDC has no StringBuilder: build the text the old way.
        String score = new StringBuffer("Moves: ").append(moves).toString();
        g.drawString(score, 2, 2, Graphics.TOP | Graphics.LEFT);
    }

    protected void keyPressed(int keyCode) {
        int action = getGameAction(keyCode);
        if (action == LEFT) {
            x -= STEP;
        } else if (action == RIGHT) {
            x += STEP;
        } else if (action == UP) {
            y -= STEP;
        } else if (action == DOWN) {
            y += STEP;
        } else if (keyCode == KEY_POUND) {
            midlet.quit();
            return;
        }
        x = Math.max(3, Math.min(getWidth() - 4, x));
        y = Math.max(3, Math.min(getHeight() - 4, y));
        moves++;
        repaint();
    }

    protected void keyRepeated(int keyCode) {
        keyPressed(keyCode);
    }

    protected void keyReleased(int keyCode) {
        repaint();
    }
}
