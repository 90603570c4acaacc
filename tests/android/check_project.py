#!/usr/bin/env python3
"""The Android project's own checks that need neither the SDK nor Gradle (run by scripts/check-android).

  check_project.py resources R_JAVA_DIR   the manifest and res/ XML are well-formed, every @type/name they
                                          refer to exists, the manifest's activity has its source; writes the
                                          R class the activity compiles against (so a missing string fails too)
  check_project.py build                  Gradle settings a store requires (SDK 35, R8, a signing file that is
                                          not committed, the wrapper's properties, AGP and Gradle that fit),
                                          no permission nobody uses, the 16 KB page linker flag
Paths are relative to the project root (the working directory). Exits 1 after naming every problem.
"""
import os
import re
import sys
import xml.dom.minidom

ANDROID = "android"
MAIN = os.path.join(ANDROID, "app", "src", "main")
RES = os.path.join(MAIN, "res")
ANDROID_NS = "http://schemas.android.com/apk/res/android"
# Permissions the app may declare, each with the code that needs it. None: the game uses none.
ALLOWED_PERMISSIONS = {}
# The Gradle version each Android Gradle plugin line needs at least (the plugin's release notes); an AGP line
# not listed here is a problem, so a version bump is checked against its notes. All of these support API 35.
AGP_NEEDS_GRADLE = {"8.7": (8, 9), "8.8": (8, 10, 2), "8.9": (8, 11, 1), "8.10": (8, 11, 1)}
SDK = 35
PAGE_FLAG = "-Wl,-z,max-page-size=16384"

problems = []


def problem(where, what):
    problems.append("%s: %s" % (where, what))


def xml_files():
    out = [os.path.join(MAIN, "AndroidManifest.xml")]
    for folder, _, files in os.walk(RES):
        out += [os.path.join(folder, f) for f in sorted(files) if f.endswith(".xml")]
    return out


def resources():
    """(type, name) of every resource: a file res/TYPE[-qualifiers]/NAME.ext, or a values entry."""
    found = set()
    for folder in sorted(os.listdir(RES)):
        kind = folder.split("-")[0]
        for f in sorted(os.listdir(os.path.join(RES, folder))):
            path = os.path.join(RES, folder, f)
            if kind != "values":
                found.add((kind, f.split(".")[0]))
                continue
            try:
                doc = xml.dom.minidom.parse(path)
            except Exception:
                continue  # reported as not well-formed
            for node in doc.documentElement.childNodes:
                if node.nodeType == node.ELEMENT_NODE and node.getAttribute("name"):
                    kind_of = node.getAttribute("type") if node.tagName == "item" else node.tagName
                    found.add(({"string-array": "array", "integer-array": "array"}.get(kind_of, kind_of),
                               node.getAttribute("name")))
    return found


def check_resources(r_dir):
    parsed = {}
    for path in xml_files():
        try:
            parsed[path] = xml.dom.minidom.parse(path)
        except Exception as e:
            problem(path, "not well-formed XML: %s" % e)
    have = resources()
    for path, doc in parsed.items():
        for node in doc.getElementsByTagName("*"):
            for i in range(node.attributes.length):
                value = node.attributes.item(i).value
                ref = re.fullmatch(r"@([a-z]+)/([A-Za-z0-9_.]+)", value)
                if ref and (ref.group(1), ref.group(2)) not in have:
                    problem(path, "%s refers to %s, which res/ does not have" % (node.tagName, value))
    manifest = parsed.get(os.path.join(MAIN, "AndroidManifest.xml"))
    namespace = re.search(r"namespace\s+'([\w.]+)'", open(os.path.join(ANDROID, "app", "build.gradle")).read())
    if manifest and namespace:
        for activity in manifest.getElementsByTagName("activity"):
            name = activity.getAttributeNS(ANDROID_NS, "name") or activity.getAttribute("android:name")
            full = namespace.group(1) + name if name.startswith(".") else name
            source = os.path.join(MAIN, "java", *full.split(".")) + ".java"
            if not os.path.isfile(source):
                problem("AndroidManifest.xml", "activity %s has no source %s" % (name, source))
    # The R class the build would generate, as far as the Java needs it.
    package = namespace.group(1) if namespace else "com.ricochet.game"
    by_kind = {}
    for kind, name in sorted(have):
        by_kind.setdefault(kind, []).append(name.replace(".", "_"))
    os.makedirs(os.path.join(r_dir, *package.split(".")), exist_ok=True)
    with open(os.path.join(r_dir, *package.split("."), "R.java"), "w") as out:
        out.write("package %s;\n\npublic final class R {\n" % package)
        for n, (kind, names) in enumerate(sorted(by_kind.items())):
            out.write("    public static final class %s {\n" % kind)
            for m, name in enumerate(names):
                out.write("        public static final int %s = 0x7f%02x%04x;\n" % (name, n + 1, m))
            out.write("    }\n")
        out.write("}\n")
    return len(parsed)


def version(text):
    return tuple(int(p) for p in text.split("."))


def check_build():
    app = open(os.path.join(ANDROID, "app", "build.gradle")).read()
    for key in ("compileSdk", "targetSdk"):
        m = re.search(r"\b%s\s+(\d+)" % key, app)
        if not m or int(m.group(1)) < SDK:
            problem("android/app/build.gradle", "%s must be %d or newer (stores require it)" % (key, SDK))
    release = re.search(r"release\s*\{(.*?)\n        \}", app.split("buildTypes", 1)[-1], re.S)
    if not release or not re.search(r"minifyEnabled\s+true", release.group(1)) or \
            "proguard-rules.pro" not in release.group(1):
        problem("android/app/build.gradle", "release builds must be minified by R8 with proguard-rules.pro")
    if re.search(r"(store|key)Password\s+['\"]", app):
        problem("android/app/build.gradle", "a signing password in the build file; it belongs in keystore.properties")
    ignore = os.path.join(ANDROID, ".gitignore")
    if not os.path.isfile(ignore) or "keystore.properties" not in open(ignore).read().split():
        problem("android/.gitignore", "must keep keystore.properties (the signing secrets) out of the repository")
    if not re.search(r"productFlavors\s*\{", app):
        problem("android/app/build.gradle", "no product flavours for the store channels")

    top = open(os.path.join(ANDROID, "build.gradle")).read()
    agp = re.search(r"com\.android\.application'\s+version\s+'([\d.]+)'", top)
    wrapper_path = os.path.join(ANDROID, "gradle", "wrapper", "gradle-wrapper.properties")
    wrapper = open(wrapper_path).read() if os.path.isfile(wrapper_path) else ""
    gradle = re.search(r"distributionUrl=.*gradle-([\d.]+)-(?:bin|all)\.zip", wrapper)
    if not gradle or "distributionSha256Sum=" not in wrapper:
        problem(wrapper_path, "needs the distribution's URL and its SHA-256")
    if not agp:
        problem("android/build.gradle", "no Android Gradle plugin version")
    elif gradle:
        line = ".".join(agp.group(1).split(".")[:2])
        need = AGP_NEEDS_GRADLE.get(line)
        if need is None:
            problem("android/build.gradle", "Android Gradle plugin %s is not in the checked table; add its notes' "
                    "Gradle minimum to tests/android/check_project.py" % agp.group(1))
        elif version(gradle.group(1)) < need:
            problem(wrapper_path, "Gradle %s is older than the %s that Android Gradle plugin %s needs"
                    % (gradle.group(1), ".".join(map(str, need)), agp.group(1)))

    manifest = xml.dom.minidom.parse(os.path.join(MAIN, "AndroidManifest.xml"))
    for p in manifest.getElementsByTagName("uses-permission"):
        name = p.getAttributeNS(ANDROID_NS, "name") or p.getAttribute("android:name")
        if name not in ALLOWED_PERMISSIONS:
            problem("AndroidManifest.xml", "declares %s, which no code of the app uses" % name)

    deps = open(os.path.join("cmake", "AndroidDependencies.cmake")).read()
    code = "\n".join(l.split("#", 1)[0] for l in deps.splitlines())
    flag = re.search(r"add_link_options\([^)]*%s" % re.escape(PAGE_FLAG), code)
    first_library = code.find("add_subdirectory(")
    if not flag or (first_library >= 0 and flag.start() > first_library):
        problem("cmake/AndroidDependencies.cmake", "add_link_options(\"%s\") must come before the first library, "
                "so every shared library of the APK is linked for 16 KB pages" % PAGE_FLAG)


def main(argv):
    if len(argv) == 3 and argv[1] == "resources":
        count = check_resources(argv[2])
        ok_text = "android: %d manifest and resource files are well-formed and their references resolve" % count
    elif len(argv) == 2 and argv[1] == "build":
        check_build()
        ok_text = "android: SDK %d, R8, signing, flavours, Gradle and AGP, permissions and 16 KB pages are as a " \
                  "store needs" % SDK
    else:
        print(__doc__, file=sys.stderr)
        return 2
    for p in problems:
        print("android: " + p, file=sys.stderr)
    if problems:
        return 1
    print(ok_text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
