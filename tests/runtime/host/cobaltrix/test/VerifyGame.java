// Links every class of a converted game, so that the JVM's verifier checks
// it against the platform classes of the JVM's own class path, as a phone
// does when it starts the game. Initialising a class may fail for reasons
// that are no verification (the platform classes here are declarations
// only); only a VerifyError counts. Prints each and exits 1 when there was one.
//
// Usage: VerifyGame GAME_FOLDER [CLASSPATH_ENTRY...]
package cobaltrix.test;

import java.io.File;
import java.net.URL;
import java.net.URLClassLoader;
import java.util.ArrayList;
import java.util.List;

public final class VerifyGame {
    public static void main(String[] args) throws Exception {
        List<URL> urls = new ArrayList<>();
        for (String a : args) urls.add(new File(a).toURI().toURL());
        ClassLoader loader = new URLClassLoader(urls.toArray(new URL[0]), VerifyGame.class.getClassLoader());
        List<String> names = new ArrayList<>();
        collect(new File(args[0]), "", names);
        int rejected = 0;
        for (String name : names) {
            try {
                Class.forName(name, true, loader);
            } catch (VerifyError e) {
                System.err.println("REJECTED: " + name + ": " + e.getMessage());
                rejected++;
            } catch (Throwable e) {
                // Not a verification failure.
            }
        }
        System.out.println(names.size() + " classes, " + rejected + " rejected");
        System.exit(rejected == 0 && !names.isEmpty() ? 0 : 1);
    }

    static void collect(File folder, String prefix, List<String> names) {
        File[] files = folder.listFiles();
        if (files == null) return;
        for (File f : files) {
            if (f.isDirectory()) {
                collect(f, prefix + f.getName() + ".", names);
            } else if (f.getName().endsWith(".class")) {
                String simple = f.getName().substring(0, f.getName().length() - 6);
                names.add(prefix + simple);
            }
        }
    }
}
