// Runs the patched game classes on a real JVM and prints what they reached.
package game;

public class Main {
    public static void main(String[] args) {
        Board board = new Board();
        board.dispatchKey(4);
        System.out.println(board.font().origin + " " + new Caller().fonts() + " " + board.lastKey
                           + " " + new Level().rows());
    }
}
