// Test stand-in for a Siemens game API class.
package com.siemens.mp.game;

public class Light {
    public static void setLightOn() {}
}
