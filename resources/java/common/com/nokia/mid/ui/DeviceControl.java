// Nokia's lights and vibration control, emulated as doing nothing: the game
// keeps running on phones without them.
package com.nokia.mid.ui;

public class DeviceControl {
    public static void setLights(int num, int level) {}

    public static void flashLights(long duration) {}

    public static void startVibra(int frequency, long duration) {}

    public static void stopVibra() {}
}
