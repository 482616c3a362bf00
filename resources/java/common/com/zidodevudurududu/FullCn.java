// Nokia's full-screen canvas under a name of the helper's own. A converted
// Nokia game extends this class instead of com.nokia.mid.ui.FullCanvas: a
// phone with the Nokia UI API would load its own FullCanvas, which does not
// extend the helper canvas, whatever the archive carries.
package com.zidodevudurududu;

public abstract class FullCn extends CanvasPlus {
    public FullCn() {
        super();
    }
}
