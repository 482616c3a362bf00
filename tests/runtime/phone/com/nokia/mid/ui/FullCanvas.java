// The Nokia full canvas a phone with the Nokia UI API brings along: a plain
// MIDP canvas. Its class loader wins over any class of the same name that a
// game archive carries, as on a phone.
package com.nokia.mid.ui;

import javax.microedition.lcdui.Canvas;

public abstract class FullCanvas extends Canvas {
    protected FullCanvas() {
        super();
    }
}
