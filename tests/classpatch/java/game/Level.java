// A subclass of a subclass of the canvas that asks itself for its size.
package game;

public class Level extends Board {
    public int rows() { return getHeight() / 8; }
}
