// The test platform's memory: what the helper classes asked of the MIDP
// stand-ins, and the answers those stand-ins give.
package cobaltrix.test;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

public final class Platform {
    private static final List<String> events = new ArrayList<>();
    public static final Map<Integer, Integer> keyCodes = new HashMap<>();     // game action -> key code
    public static final Map<Integer, Integer> gameActions = new HashMap<>();  // key code -> game action
    public static int width = 240;
    public static int height = 320;
    // Some phones report the new size from inside setFullScreenMode.
    public static boolean sizeChangedOnFullScreen;

    private Platform() {}

    public static void record(String event) {
        events.add(event);
    }

    // The events since the last call, and forgets them.
    public static List<String> take() {
        List<String> copy = new ArrayList<>(events);
        events.clear();
        return copy;
    }
}
