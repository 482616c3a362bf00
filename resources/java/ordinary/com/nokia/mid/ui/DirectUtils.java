// Nokia's DirectUtils for MIDP 1.0 phones. Like the enhanced variant, except
// that a coloured image is not filled.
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
        return Image.createImage(width, height);
    }
}
