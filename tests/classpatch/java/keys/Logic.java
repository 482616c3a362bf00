// Keeps the last key code in a static field and reads it in its game loop,
// comparing Nokia's codes.
package keys;

public class Logic {
    static int key;
    static boolean down;
    static int action;

    static void onKey(boolean pressed, int keyCode) {
        down = pressed;
        key = keyCode;
    }

    static void tick() {
        if (!down) return;
        switch (key) {
            case -6: action = 1; break;
            case -7: action = 2; break;
            case -5: action = 3; break;
            case -3: action = 4; break;
            case -4: action = 5; break;
        }
    }
}
