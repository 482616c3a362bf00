// The helper canvas that converted MIDP 2.0 games extend in place of the game
// canvas. The converter overwrites the constants of CanvasPlusInit and
// getFont in the compiled class at fixed offsets, so their instruction shapes
// matter: booleans are iconst, sizes and key codes sipush with placeholder
// values that never fit in a bipush, font sizes bipush, and the size switch
// has sparse keys so that javac emits a lookupswitch.
package com.zidodevudurududu;

import javax.microedition.lcdui.Font;
import javax.microedition.lcdui.game.GameCanvas;

public abstract class CanvasPlus extends GameCanvas {
    boolean setFullScreen;
    boolean autoScreenSize;
    boolean noKeyCodeConv;
    int screenW;
    int screenH;
    int[] codes;
    int[] mapfrom;
    int[] mapto;

    protected CanvasPlus() {
        super(false);
        CanvasPlusInit();
    }

    protected CanvasPlus(boolean suppressKeyEvents) {
        super(suppressKeyEvents);
        CanvasPlusInit();
    }

    private void CanvasPlusInit() {
        setFullScreen = true;
        autoScreenSize = true;
        noKeyCodeConv = false;
        screenW = 128;
        screenH = 128;
        codes = new int[] {0, 50, 52, 0, 0, 54, 56, 0, 53, 49, 51, 55, 57};
        // Placeholders 7937 + slot: the device's key codes.
        mapfrom = new int[] {7937, 7938, 7939, 7940, 7941, 7942, 7943, 7944, 7945, 7946, 7947, 7948,
                             7949, 7950, 7951, 7952, 7953, 7954, 7955, 7956, 7957, 7958, 7959, 7960,
                             7961};
        // Placeholders 7681 + slot: the key codes the game expects.
        mapto = new int[] {7681, 7682, 7683, 7684, 7685, 7686, 7687, 7688, 7689, 7690, 7691, 7692,
                           7693, 7694, 7695, 7696, 7697, 7698, 7699, 7700, 7701, 7702, 7703, 7704,
                           7705};
        try {
            setFullScreenMode(setFullScreen);
        } catch (Throwable failure) {
            // A runtime may call the game's sizeChanged from here, before the
            // game's constructor has set its fields. It calls it again when
            // the canvas is shown, so the game is not stopped for this.
        }
        // Game actions 3, 4 and 7 are not defined by MIDP.
        for (int action = 1; action <= 12; action++) {
            if (action != 3 && action != 4 && action != 7) {
                codes[action] = keyCodeConvert(super.getKeyCode(action));
            }
        }
        System.out.println(new StringBuffer("CanvasPlus! ").append(setFullScreen).toString());
    }

    public static Font getFont(int specifier) {
        return Font.getFont(specifier);
    }

    public static Font getFont(int face, int style, int size) {
        int styleMask = 255;
        int faceMask = 239;
        switch (size) {
            case Font.SIZE_MEDIUM:
                size = 16;
                break;
            case Font.SIZE_SMALL:
                size = 17;
                break;
            case Font.SIZE_LARGE:
                size = 18;
                break;
        }
        return Font.getFont(face & faceMask, style & styleMask, size);
    }

    private int keyCodeConvert(int code) {
        if (noKeyCodeConv) {
            return code;
        }
        for (int slot = 0; slot < 25; slot++) {
            if (mapfrom[slot] == code) {
                return mapto[slot];
            }
        }
        return code;
    }

    protected void keyPressed(int code) {
        keyPressee(keyCodeConvert(code));
    }

    protected void keyReleased(int code) {
        keyReleasee(keyCodeConvert(code));
    }

    protected void keyRepeated(int code) {
        keyRepeatee(keyCodeConvert(code));
    }

    // The game's own key handlers are renamed to these by the converter.
    protected void keyPressee(int code) {}

    protected void keyReleasee(int code) {}

    protected void keyRepeatee(int code) {}

    public int getGameAction(int code) {
        if (noKeyCodeConv) {
            return super.getGameAction(code);
        }
        boolean matched = false;
        for (int slot = 0; slot < 25; slot++) {
            if (mapto[slot] == code) {
                matched = true;
                int action = super.getGameAction(mapfrom[slot]);
                if (action != 0) {
                    return action;
                }
            }
        }
        if (matched) {
            return 0;
        }
        return super.getGameAction(code);
    }

    public int getKeyCode(int action) {
        if (noKeyCodeConv) {
            return super.getKeyCode(action);
        }
        // Actions outside the table go to the platform, which rejects
        // invalid ones the way MIDP says.
        if (action >= 0 && action < codes.length && codes[action] != 0) {
            return codes[action];
        }
        return super.getKeyCode(action);
    }

    public String getKeyName(int code) {
        if (noKeyCodeConv) {
            return super.getKeyName(code);
        }
        for (int slot = 0; slot < 25; slot++) {
            if (mapto[slot] == code) {
                return super.getKeyName(mapfrom[slot]);
            }
        }
        return super.getKeyName(code);
    }

    public int getWidth() {
        return screenW;
    }

    public int getHeight() {
        return screenH;
    }

    protected void sizeChanged(int width, int height) {
        if (autoScreenSize) {
            screenH = height;
            screenW = width;
        }
        setFullScreenMode(setFullScreen);
        System.out.println(new StringBuffer("Res. ").append(screenW).append("x").append(screenH).toString());
    }
}
