// Stands where a converted game's canvas named the MIDP 2.0 game canvas, so
// that its super(boolean) call still finds a matching constructor.
package com.zidodevudurududu;

public abstract class CobaltrixGameCanvas extends CanvasPlus {
    protected CobaltrixGameCanvas(boolean suppressKeyEvents) {
        super(suppressKeyEvents);
    }
}
