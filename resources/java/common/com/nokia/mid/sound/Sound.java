// Nokia's sound player, emulated silently: every call is accepted and plays
// nothing, so games that make sounds run without a Nokia sound API.
package com.nokia.mid.sound;

public class Sound {
    public Sound(byte[] data, int type) {}

    public Sound(int freq, long duration) {}

    public void init(int freq, long duration) {}

    public void init(byte[] data, int type) {}

    public void play(int loop) {}

    public void stop() {}

    public void resume() {}

    public void release() {}

    public void setGain(int gain) {}

    public void setSoundListener(SoundListener listener) {}

    public int getState() {
        return 0;
    }

    public int getGain() {
        return 128;
    }

    public static int getConcurrentSoundCount(int type) {
        return 1;
    }

    public static int[] getSupportedFormats() {
        return new int[] {1};
    }
}
