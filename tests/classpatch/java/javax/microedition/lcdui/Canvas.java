// Test stand-in for the MIDP canvas: dispatches key events to its handlers.
package javax.microedition.lcdui;

public abstract class Canvas extends Displayable {
    protected void keyPressed(int keyCode) {}
    protected void keyReleased(int keyCode) {}
    protected void keyRepeated(int keyCode) {}
    public int getGameAction(int keyCode) { return 0; }
    protected abstract void paint(Graphics g);
    public void dispatchKey(int keyCode) { keyPressed(keyCode); }
}
