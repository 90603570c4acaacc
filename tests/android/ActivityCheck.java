import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;

/**
 * Holds the compiled activity to the host contract: for every line "name<TAB>arguments" of the method list
 * (scripts/host-contract methods), the class must have a public, non-static void method of that name taking
 * that many java.lang.String, which is what the game's JNI lookup asks for. The class is loaded without running
 * any of its code. Usage: java ActivityCheck CLASS METHOD-LIST; exits 1 naming every method that is missing.
 */
public final class ActivityCheck {
    private ActivityCheck() {}

    public static void main(String[] args) throws Exception {
        Class<?> activity = Class.forName(args[0], false, ActivityCheck.class.getClassLoader());
        List<String> problems = new ArrayList<>();
        int checked = 0;
        for (String line : Files.readAllLines(Path.of(args[1]), StandardCharsets.UTF_8)) {
            if (line.isBlank()) continue;
            String[] fields = line.split("\t");
            String name = fields[0];
            Class<?>[] strings = new Class<?>[Integer.parseInt(fields[1])];
            java.util.Arrays.fill(strings, String.class);
            ++checked;
            Method method;
            try {
                method = activity.getMethod(name, strings);
            } catch (NoSuchMethodException e) {
                problems.add("no public void " + name + "(" + strings.length + " String) in " + args[0]);
                continue;
            }
            if (method.getReturnType() != void.class || Modifier.isStatic(method.getModifiers()))
                problems.add(name + " must be a void instance method, not " + method);
        }
        for (String p : problems) System.err.println("android: host method: " + p);
        if (!problems.isEmpty()) System.exit(1);
        System.out.println("android: " + args[0] + " has all " + checked + " host methods");
    }
}
