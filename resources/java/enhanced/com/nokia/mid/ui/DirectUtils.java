// Nokia's DirectUtils for MIDP 2.0 phones. Remembers the last image decoded
// from bytes in `src`, which DirectGraphicsImplemented reads pixels back from.
package com.nokia.mid.ui;

import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;

public class DirectUtils {
    public static Image src;

    public static DirectGraphics getDirectGraphics(Graphics g) {
        return new DirectGraphicsImplemented(g);
    }

    // A decoded image is immutable; games expect to draw on this one.
    public static Image createImage(byte[] imageData, int imageOffset, int imageLength) {
        System.out.println("CreateImage");
        src = Image.createImage(imageData, imageOffset, imageLength);
        Image image = Image.createImage(src.getWidth(), src.getHeight());
        image.getGraphics().drawImage(src, 0, 0, Graphics.TOP | Graphics.LEFT);
        return image;
    }

    public static Image createImage(int width, int height, int argbColor) {
        System.out.println("CreateARGBImage");
        Image image = Image.createImage(width, height);
        Graphics g = image.getGraphics();
        int previous = g.getColor();
        g.setColor(argbColor);
        g.fillRect(0, 0, width - 1, height - 1);
        g.setColor(previous);
        return image;
    }
}
