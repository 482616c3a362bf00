// Test stand-in for the MIDP graphics context.
package javax.microedition.lcdui;

public class Graphics {}
