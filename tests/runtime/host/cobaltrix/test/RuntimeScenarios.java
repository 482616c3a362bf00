// Runs one scenario against the helper classes as the converter ships them:
// the classes are loaded (and verified by the JVM) from the folders and
// archives named on the command line, above the MIDP stand-ins of this
// folder. Prints every mismatch and exits 1 when there was one.
//
// Usage: RuntimeScenarios SCENARIO CLASSPATH_ENTRY...
package cobaltrix.test;

import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.PrintStream;
import java.lang.reflect.Method;
import java.net.URL;
import java.net.URLClassLoader;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.PlatformEvents;

public final class RuntimeScenarios {
    private static final List<String> failures = new ArrayList<>();
    private static ClassLoader loader;

    public static void main(String[] args) throws Exception {
        URL[] urls = new URL[args.length - 1];
        for (int i = 1; i < args.length; i++) urls[i - 1] = new File(args[i]).toURI().toURL();
        loader = new URLClassLoader(urls, RuntimeScenarios.class.getClassLoader());
        // The device's codes for the game actions, as a phone with the
        // default device table reports them.
        Platform.keyCodes.put(Canvas.UP, -1);
        Platform.keyCodes.put(Canvas.LEFT, -2);
        Platform.keyCodes.put(Canvas.RIGHT, -5);
        Platform.keyCodes.put(Canvas.DOWN, -6);
        Platform.keyCodes.put(Canvas.FIRE, -20);
        Platform.gameActions.put(-20, Canvas.FIRE);
        Platform.gameActions.put(-5, Canvas.RIGHT);
        Platform.gameActions.put(12345, Canvas.GAME_A);
        switch (args[0]) {
            case "defaults": defaults(); break;
            case "siemensToNokia": siemensToNokia(); break;
            case "conversionOff": conversionOff(); break;
            case "autoSize": autoSize(); break;
            case "platformSize": platformSize(); break;
            case "fontFilter": fontFilter(); break;
            case "midp1": midp1(); break;
            case "gameCanvas": gameCanvas(); break;
            case "fullCanvas": fullCanvas(); break;
            case "enhanced": case "ordinary": case "extended": nokia(args[0]); break;
            case "nokiaGameOwnApi": nokiaGame(true); break;
            case "nokiaGameEmulatedApi": nokiaGame(false); break;
            case "eagerGame": eagerGame(); break;
            default: throw new IllegalArgumentException("unknown scenario " + args[0]);
        }
        for (String f : failures) System.err.println("FAIL: " + f);
        System.exit(failures.isEmpty() ? 0 : 1);
    }

    static void expect(Object actual, Object expected, String what) {
        if (!String.valueOf(actual).equals(String.valueOf(expected)))
            failures.add(what + ": expected " + expected + ", got " + actual);
    }

    static List<String> events(String... e) {
        return Arrays.asList(e);
    }

    // Constructs a class of the converted game and returns it with what it
    // printed on standard output.
    static Object create(String name, StringBuilder printed) throws Exception {
        PrintStream saved = System.out;
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        System.setOut(new PrintStream(out, true));
        try {
            return loader.loadClass(name).getConstructor().newInstance();
        } finally {
            System.setOut(saved);
            printed.append(out.toString().trim());
        }
    }

    static String printedBy(Runnable r) {
        PrintStream saved = System.out;
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        System.setOut(new PrintStream(out, true));
        try {
            r.run();
        } finally {
            System.setOut(saved);
        }
        return out.toString().trim();
    }

    static Canvas game(boolean fullScreenExpected) throws Exception {
        StringBuilder printed = new StringBuilder();
        Canvas c = (Canvas) create("cobaltrix.testgame.TestGameCanvas", printed);
        expect(printed, "CanvasPlus! " + fullScreenExpected, "start-up line");
        return c;
    }

    // A game written for Nokia phones on a Siemens phone, both tables from
    // the device library: the Siemens soft keys, arrows and OK reach the
    // game as Nokia's codes (Siemens' left soft key -1 is Nokia's UP).
    static void siemensToNokia() throws Exception {
        Canvas c = game(true);
        Platform.take();
        PlatformEvents.press(c, -1);
        PlatformEvents.press(c, -4);
        PlatformEvents.press(c, -59);
        PlatformEvents.press(c, -62);
        PlatformEvents.press(c, -26);
        PlatformEvents.release(c, -1);
        PlatformEvents.press(c, 53);
        expect(Platform.take(), events("keyPressee(-6)", "keyPressee(-7)", "keyPressee(-1)",
                "keyPressee(-4)", "keyPressee(-5)", "keyReleasee(-6)", "keyPressee(53)"),
                "Siemens keys as Nokia codes");
    }

    // Device and game tables of the default settings: device FIRE -20 is the
    // game's -5, device RIGHT -5 the game's -4, LEFT -2 -> -3, UP -1 -> -1.
    static void defaults() throws Exception {
        Canvas c = game(true);
        expect(Platform.take(), events("GameCanvas(false)", "setFullScreenMode(true)", "getKeyCode(1)",
                "getKeyCode(2)", "getKeyCode(5)", "getKeyCode(6)", "getKeyCode(8)", "getKeyCode(9)",
                "getKeyCode(10)", "getKeyCode(11)", "getKeyCode(12)"), "initialisation");

        PlatformEvents.press(c, -20);
        PlatformEvents.press(c, 49);
        PlatformEvents.press(c, 12345);
        PlatformEvents.release(c, -20);
        PlatformEvents.repeat(c, -2);
        expect(Platform.take(), events("keyPressee(-5)", "keyPressee(49)", "keyPressee(12345)",
                "keyReleasee(-5)", "keyRepeatee(-3)"), "converted key events");

        expect(c.getGameAction(-5), Canvas.FIRE, "getGameAction(-5)");
        expect(Platform.take(), events("getGameAction(-20)"), "platform asked for the device key");
        expect(c.getGameAction(12345), Canvas.GAME_A, "getGameAction of an unmapped code");
        Platform.take();
        // The device key answers 0: the game's -5 has no action, even though
        // the platform would call -5 RIGHT.
        Platform.gameActions.put(-20, 0);
        expect(c.getGameAction(-5), 0, "getGameAction(-5) when the device key has none");
        expect(Platform.take(), events("getGameAction(-20)"), "no fallback to the game's code");

        expect(c.getKeyCode(Canvas.FIRE), -5, "getKeyCode(FIRE)");
        expect(c.getKeyCode(Canvas.LEFT), -3, "getKeyCode(LEFT)");
        expect(Platform.take(), events(), "getKeyCode answers from the table");
        expect(c.getKeyCode(Canvas.GAME_A), 0, "getKeyCode(GAME_A) without a code");
        expect(c.getKeyCode(99), 0, "getKeyCode of an action outside the table");
        expect(Platform.take(), events("getKeyCode(9)", "getKeyCode(99)"), "getKeyCode falls back to the platform");

        expect(c.getKeyName(-5), "key-20", "getKeyName(-5)");
        expect(c.getKeyName(777), "key777", "getKeyName of an unmapped code");
        Platform.take();

        expect(c.getWidth() + "x" + c.getHeight(), "128x160", "configured size");
        String line = printedBy(() -> PlatformEvents.resize(c, 176, 208));
        expect(line, "Res. 128x160", "size-change line");
        expect(c.getWidth() + "x" + c.getHeight(), "128x160", "size kept without automatic size");
        expect(Platform.take(), events("setFullScreenMode(true)"), "full screen asked again");

        fonts(events("Font.getFont(0,1,8)", "Font.getFont(64,4,0)", "Font.getFont(32,2,16)",
                "Font.getFont(0,0,5)"), "default filter is the identity");
        callStatic("com.zidodevudurududu.CanvasPlus", "getFont", 1);
        expect(Platform.take(), events("Font.getFont(1)"), "getFont(int) passes through");
    }

    static void fonts(List<String> expected, String what) throws Exception {
        int[][] requests = {{0, 1, 8}, {64, 4, 0}, {32, 2, 16}, {0, 0, 5}};
        for (int[] r : requests) callStatic("com.zidodevudurududu.CanvasPlus", "getFont", r[0], r[1], r[2]);
        expect(Platform.take(), expected, what);
    }

    static void callStatic(String cls, String name, int... args) throws Exception {
        Class<?>[] types = new Class<?>[args.length];
        Object[] values = new Object[args.length];
        for (int i = 0; i < args.length; i++) {
            types[i] = int.class;
            values[i] = args[i];
        }
        Method m = loader.loadClass(cls).getMethod(name, types);
        m.invoke(null, values);
    }

    static void conversionOff() throws Exception {
        Canvas c = game(true);
        Platform.take();
        PlatformEvents.press(c, -20);
        PlatformEvents.release(c, -5);
        expect(Platform.take(), events("keyPressee(-20)", "keyReleasee(-5)"), "codes unconverted");
        expect(c.getGameAction(-5), Canvas.RIGHT, "platform's game action");
        expect(c.getKeyCode(Canvas.FIRE), -20, "platform's key code");
        expect(c.getKeyName(-5), "key-5", "platform's key name");
        expect(Platform.take(), events("getGameAction(-5)", "getKeyCode(8)", "getKeyName(-5)"),
                "every question goes to the platform");
    }

    static void autoSize() throws Exception {
        Canvas c = game(false);
        expect(Platform.take().get(1), "setFullScreenMode(false)", "full screen off");
        String line = printedBy(() -> PlatformEvents.resize(c, 176, 208));
        expect(line, "Res. 176x208", "size-change line");
        expect(c.getWidth() + "x" + c.getHeight(), "176x208", "size taken from the platform event");
    }

    static void platformSize() throws Exception {
        Canvas c = game(true);
        expect(c.getWidth() + "x" + c.getHeight(), "240x320", "the platform's own size");
    }

    static void fontFilter() throws Exception {
        game(true);
        Platform.take();
        // Style mask 1 (bold only), face mask 0; SIZE_MEDIUM -> 8,
        // SIZE_SMALL -> 16, SIZE_LARGE -> 0; other sizes stay.
        fonts(events("Font.getFont(0,1,16)", "Font.getFont(0,0,8)", "Font.getFont(0,0,0)",
                "Font.getFont(0,0,5)"), "filtered fonts");
    }

    static void midp1() throws Exception {
        Canvas c = game(true);
        expect(Platform.take().get(0), "getKeyCode(1)", "no game canvas and no full-screen call");
        PlatformEvents.press(c, -20);
        expect(Platform.take(), events("keyPressee(-5)"), "converted key");
        expect(c.getGameAction(-5), Canvas.FIRE, "getGameAction(-5)");
        expect(c.getWidth() + "x" + c.getHeight(), "128x160", "configured size");
        Platform.take();
        fonts(events("Font.getFont(0,1,8)", "Font.getFont(64,4,0)", "Font.getFont(32,2,16)",
                "Font.getFont(0,0,5)"), "default filter is the identity");
    }

    static void gameCanvas() throws Exception {
        StringBuilder printed = new StringBuilder();
        Canvas c = (Canvas) create("cobaltrix.testgame.TestWrappedCanvas", printed);
        expect(Platform.take().get(0), "GameCanvas(true)", "suppress flag passed through");
        PlatformEvents.press(c, -20);
        expect(Platform.take(), events("keyPressee(-5)"), "converted key");
    }

    static void fullCanvas() throws Exception {
        StringBuilder printed = new StringBuilder();
        Canvas c = (Canvas) create("cobaltrix.testgame.TestNokiaCanvas", printed);
        expect(printed, "CanvasPlus! true", "helper initialised");
        Platform.take();
        PlatformEvents.press(c, -20);
        expect(Platform.take(), events("keyPressee(-5)"), "converted key");
        expect(c.getWidth(), 128, "configured width");
    }

    // A converted Nokia game. With the phone's own Nokia UI API its
    // FullCanvas comes from the phone, not from the archive, and does not
    // extend the helper canvas; the game must start either way.
    static void nokiaGame(boolean phoneApi) throws Exception {
        Class<?> full = loader.loadClass("com.nokia.mid.ui.FullCanvas");
        expect(full.getClassLoader() == loader ? "archive" : "phone", phoneApi ? "phone" : "archive",
                "FullCanvas comes from");
        StringBuilder printed = new StringBuilder();
        Canvas c = (Canvas) create("cobaltrix.original.NokiaGame", printed);
        expect(printed, "CanvasPlus! true", "helper initialised");
        Platform.take();
        expect(printedBy(() -> PlatformEvents.press(c, -20)), "key -5 action 8",
                "converted key and game action reach the game");
    }

    // A converted game whose size handler needs its constructor's work, on
    // a phone that reports the size from inside setFullScreenMode.
    static void eagerGame() throws Exception {
        Platform.sizeChangedOnFullScreen = true;
        StringBuilder printed = new StringBuilder();
        Canvas c = (Canvas) create("cobaltrix.original.EagerGame", printed);
        expect(printed, "CanvasPlus! true", "helper initialised although the size handler failed");
        expect(printedBy(() -> PlatformEvents.resize(c, 176, 208)), "size 176x208",
                "the size handler works once the game is constructed");
    }

    // The three DirectGraphicsImplemented variants, side by side.
    static void nokia(String variant) throws Exception {
        boolean ordinary = variant.equals("ordinary");
        boolean extended = variant.equals("extended");
        Class<?> utils = loader.loadClass("com.nokia.mid.ui.DirectUtils");
        Graphics g = new Graphics("g");
        Object dg = utils.getMethod("getDirectGraphics", Graphics.class).invoke(null, g);
        expect(Platform.take(), ordinary ? events() : events("g.setStrokeStyle(0)"), "constructor");
        Class<?> api = loader.loadClass("com.nokia.mid.ui.DirectGraphics");
        DirectGraphicsCalls calls = new DirectGraphicsCalls(api, dg);

        expect(calls.intCall("getNativePixelFormat"), 4444, "native pixel format");
        expect(calls.intCall("getAlphaComponent"), 0, "alpha component");

        calls.triangle("fillTriangle", 0, 0, 4, 0, 0, 4, 0xFF112233);
        expect(Platform.take(), ordinary
                ? events("g.setColor(ff112233)", "g.drawLine(0,0,4,0)", "g.drawLine(4,0,0,4)", "g.drawLine(0,4,0,0)")
                : events("g.setColor(ff112233)", "g.fillTriangle(0,0,4,0,0,4)"), "fillTriangle");
        calls.polygon("fillPolygon", new int[] {9, 1, 2, 3}, 1, new int[] {9, 9, 5, 6, 7}, 2, 3, 0x10);
        expect(Platform.take(), events("g.setColor(10)", "g.drawLine(1,5,2,6)", "g.drawLine(2,6,3,7)"),
                "polygons stay open");

        Image img = Image.createImage(3, 2);
        int[][] manipulations = {{0, -1}, {90, 6}, {180, 3}, {270, 5}, {8192, 2}, {8282, 7}, {8372, 1},
                {8462, 4}, {16384, 1}, {16474, 4}, {16564, 2}, {16654, 7}, {24576, 3}, {24666, 5},
                {24756, 0}, {24846, 6}, {12345, 0}};
        for (int[] m : manipulations) {
            calls.drawImage(img, 5, 6, 20, m[0]);
            String expected = ordinary || m[1] < 0 ? "g.drawImage(mutable3x2,5,6,20)"
                    : "g.drawRegion(mutable3x2,0,0,3,2," + m[1] + ",5,6,20)";
            expect(Platform.take(), events(expected), "drawImage with manipulation " + m[0]);
        }

        // 16-bit pixels, 3 wide and 2 high, turned by 90 degrees: row 0 is
        // one run of 0xF123, row 1 three single pixels, the last with alpha 0.
        short[] pixels = {0, (short) 0xF123, (short) 0xF123, (short) 0xF123, 0, (short) 0x8456,
                (short) 0x9789, (short) 0x0ABC};
        calls.drawShorts(pixels, !ordinary, 1, 4, 10, 20, 3, 2, 90, 4444);
        List<String> drawn = Platform.take();
        if (extended) {
            expect(drawn, events("g.setColor(1f2f3f)", "g.drawLine(10,22,10,20)", "g.setColor(4f5f6f)",
                    "g.drawLine(11,22,11,22)", "g.setColor(7f8f9f)", "g.drawLine(11,21,11,21)"),
                    "rotated 16-bit pixels");
        } else if (ordinary) {
            expect(drawn, events("g.setColor(102030)", "g.drawLine(10,20,12,20)", "g.setColor(405060)",
                    "g.drawLine(10,21,10,21)", "g.setColor(708090)", "g.drawLine(11,21,11,21)"),
                    "16-bit pixels as they are, alpha 0 skipped without the flag");
        } else {
            expect(drawn, events(), "no 16-bit drawing");
        }
        if (ordinary) {
            // 444 pixels have no alpha: drawn whatever their top nibble.
            calls.drawShorts(new short[] {0x0ABC}, false, 0, 1, 1, 2, 1, 1, 0, 444);
            expect(Platform.take(), events("g.setColor(a0b0c0)", "g.drawLine(1,2,1,2)"), "444 pixel");
        }
        if (extended) {
            String[] placed = {
                "0:1,2;2,2;3,2;1,3;2,3;3,3", "90:1,4;1,3;1,2;2,4;2,3;2,2", "180:3,3;2,3;1,3;3,2;2,2;1,2",
                "270:2,2;2,3;2,4;1,2;1,3;1,4", "8192:3,2;2,2;1,2;3,3;2,3;1,3",
                "16384:1,3;2,3;3,3;1,2;2,2;3,2", "8282:2,4;2,3;2,2;1,4;1,3;1,2"};
            short[] six = {1, 2, 3, 4, 5, 6};
            for (String p : placed) {
                int manipulation = Integer.parseInt(p.substring(0, p.indexOf(':')));
                calls.drawShorts(six, false, 0, 3, 1, 2, 3, 2, manipulation, 4444);
                List<String> points = new ArrayList<>();
                for (String e : Platform.take()) {
                    if (!e.startsWith("g.drawLine(")) continue;
                    String[] v = e.substring(11, e.length() - 1).split(",");
                    points.add(v[0] + "," + v[1]);
                }
                expect(String.join(";", points), p.substring(p.indexOf(':') + 1),
                        "pixels a..f placed by manipulation " + manipulation);
            }
        }

        calls.drawInts(new int[] {0, 0xAA, 0xBB, 0, 0xCC, 0xDD}, true, 1, 3, 7, 8, 2, 2, 90, 888);
        expect(Platform.take(), ordinary
                ? events("g.setColor(aa)", "g.drawLine(7,8,7,8)", "g.setColor(cc)", "g.drawLine(7,9,7,9)",
                        "g.setColor(bb)", "g.drawLine(8,8,8,8)", "g.setColor(dd)", "g.drawLine(8,9,8,9)")
                : extended ? events("g.drawRGB(6,1,3,7,8,2,2,true)") : events(), "32-bit pixels");
        calls.drawBytes(new byte[4], new byte[4], 0, 2, 3, 4, 5, 6, 0, 1);
        expect(Platform.take(), ordinary ? events("g.drawLine(3,4,5,6)")
                : extended ? events("g.drawRect(3,4,5,6)") : events(), "byte pixels");

        // getPixels reads the image DirectUtils last decoded.
        byte[] png = {2, 1, (byte) 0xFF, (byte) 0x80, 0x40, (byte) 0xC0, 0x12, 0x34, 0x56, 0x78};
        StringBuilder printed = new StringBuilder();
        PrintStream saved = System.out;
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        System.setOut(new PrintStream(out, true));
        Image copy = (Image) utils.getMethod("createImage", byte[].class, int.class, int.class)
                .invoke(null, png, 0, png.length);
        Image blank = (Image) utils.getMethod("createImage", int.class, int.class, int.class)
                .invoke(null, 4, 3, 0xFF00FF00);
        System.setOut(saved);
        expect(out.toString().trim().replace("\r", "").replace("\n", "|"), "CreateImage|CreateARGBImage",
                "console lines");
        expect(copy.getWidth() + "x" + copy.getHeight(), "2x1", "mutable copy of the decoded image");
        expect(Platform.take(), ordinary
                ? events("mutable2x1.drawImage(decoded2x1,0,0,20)")
                : events("mutable2x1.drawImage(decoded2x1,0,0,20)", "mutable4x3.setColor(ff00ff00)",
                        "mutable4x3.fillRect(0,0,3,2)", "mutable4x3.setColor(0)"), "createImage");
        short[] read = {7, 7, 7, 7};
        calls.getShorts(read, 1, 2, 0, 0, 2, 1, 4444);
        expect(Arrays.toString(read), ordinary ? "[7, 7, 7, 7]" : "[0, -1972, 4951, 7]", "getPixels");

        Class<?> sound = loader.loadClass("com.nokia.mid.sound.Sound");
        Object s = sound.getConstructor(int.class, long.class).newInstance(440, 100L);
        expect(sound.getMethod("getGain").invoke(s), 128, "sound gain");
        expect(sound.getMethod("getState").invoke(s), 0, "sound state");
        expect(Arrays.toString((int[]) sound.getMethod("getSupportedFormats").invoke(null)), "[1]", "formats");
    }
}
