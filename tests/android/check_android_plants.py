#!/usr/bin/env python3
"""scripts/check-android against planted faults: the Android project's files are copied into a temporary tree,
one fault is planted in each copy, and the check must fail naming it; the unchanged copy must pass. The native
compile is left out (--no-native): none of the faults is in C++. Exits 1 naming the case that went wrong."""
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
COPIED = ["scripts/check-android", "scripts/host-contract", "tests/android", "platform/host/HostContract.inc",
          "java/src", "android", "cmake/AndroidDependencies.cmake", "cmake/Android.cmake"]
ACTIVITY = "android/app/src/main/java/com/ricochet/game/RicochetActivity.java"
RULES = "android/app/proguard-rules.pro"

# (what is planted, file, pattern, replacement, what the check must say)
CASES = [
    ("a host method missing from the activity", ACTIVITY, r"\n    public void ShowOPPO\(\) \{[^\n]*\}", "",
     "no public void ShowOPPO(0 String)"),
    ("a host method with the wrong signature", ACTIVITY,
     r"public void SetPolicy\(String objectName, String method, String testValue\) \{\n(\s*)services\(\)\.setPolicy\(objectName, method, testValue\);",
     r'public void SetPolicy(String objectName, String method) {\n\1services().setPolicy(objectName, method, "");',
     "no public void SetPolicy(3 String)"),
    ("a missing keep rule for a host method", RULES, r"\n    public void ShowVideo\([^)]*\);", "",
     "no keep rule for the host method com.ricochet.game.RicochetActivity.ShowVideo"),
    ("a missing keep rule for the bridge's native entry", RULES, r"\n    public static native void post\([^)]*\);", "",
     "no keep rule for ricochet.host.HostBridge.post"),
    ("SDL's classes not kept", RULES, r"-keep class org\.libsdl\.app\.\*\* \{ \*; \}", "",
     "no keep rule for SDL's Java classes"),
    ("an unused permission", "android/app/src/main/AndroidManifest.xml", r"(<application)",
     r'<uses-permission android:name="android.permission.VIBRATE" />\n    \1', "declares android.permission.VIBRATE"),
    ("a string the manifest names but res/ lacks", "android/app/src/main/AndroidManifest.xml",
     r'android:label="@string/app_name"', 'android:label="@string/no_such_name"', "@string/no_such_name"),
    ("no 16 KB page linker flag", "cmake/AndroidDependencies.cmake", r'add_link_options\("-Wl,-z,max-page-size=16384"\)',
     "", "16 KB pages"),
    ("an old target SDK", "android/app/build.gradle", r"targetSdk 35", "targetSdk 34", "targetSdk must be 35"),
]


def copy_tree(into):
    for path in COPIED:
        source, target = os.path.join(ROOT, path), os.path.join(into, path)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        if os.path.isdir(source):
            shutil.copytree(source, target, ignore=shutil.ignore_patterns("build", ".gradle", ".cxx"))
        else:
            shutil.copy2(source, target)


def run_check(tree):
    done = subprocess.run([os.path.join(tree, "scripts", "check-android"), "--no-native"], cwd=tree,
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=600)
    return done.returncode, done.stdout


def main():
    failures = []
    with tempfile.TemporaryDirectory(prefix="check-android-") as scratch:
        clean = os.path.join(scratch, "clean")
        copy_tree(clean)
        status, output = run_check(clean)
        if status != 0:
            failures.append("the unchanged tree fails:\n" + output)
        for n, (what, path, pattern, replacement, expected) in enumerate(CASES):
            tree = os.path.join(scratch, "case%d" % n)
            copy_tree(tree)
            file = os.path.join(tree, path)
            text = open(file, encoding="utf-8").read()
            planted, count = re.subn(pattern, replacement, text, count=1)
            if count != 1:
                failures.append("%s: the pattern to plant it no longer matches %s" % (what, path))
                continue
            open(file, "w", encoding="utf-8").write(planted)
            status, output = run_check(tree)
            if status == 0:
                failures.append("%s: scripts/check-android passed" % what)
            elif expected not in output:
                failures.append("%s: failed without saying %r:\n%s" % (what, expected, output))
            else:
                print("planted %s: failed as it should (%s)" % (what, expected))
    for f in failures:
        print("FAILED: " + f, file=sys.stderr)
    if failures:
        return 1
    print("the unchanged tree passes; %d planted faults each fail the check" % len(CASES))
    return 0


if __name__ == "__main__":
    sys.exit(main())
