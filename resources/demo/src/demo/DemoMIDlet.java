// The demo game that comes with Cobaltrix: a MIDlet written the way the
// games of its time were, so that a conversion has everything to patch.
package demo;

import javax.microedition.lcdui.Display;
import javax.microedition.midlet.MIDlet;

public class DemoMIDlet extends MIDlet {
    private final DemoCanvas canvas = new DemoCanvas(this);

    protected void startApp() {
        Display.getDisplay(this).setCurrent(new SplashCanvas(this));
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }

    void showGame() {
        Display.getDisplay(this).setCurrent(canvas);
    }

    void quit() {
        destroyApp(true);
        notifyDestroyed();
    }
}
