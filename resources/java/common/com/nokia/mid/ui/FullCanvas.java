// Nokia's full-screen canvas, emulated: a Nokia game's canvas becomes a
// helper canvas and gets its key conversion and screen size.
package com.nokia.mid.ui;

import com.zidodevudurududu.CanvasPlus;

public abstract class FullCanvas extends CanvasPlus {
    public FullCanvas() {
        super();
    }
}
