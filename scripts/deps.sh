# Shared by scripts/play and scripts/test: the Debian packages the build and the tests need, installed when
# missing (clang and its libFuzzer runtime for the fuzz preset, python3 for scripts/fuzz's seeds and
# scripts/make-sounds, sox to listen to and inspect the sounds: `sox FILE -n stats`; Openbox, a window manager
# for the window tests' virtual display, and x11-utils' xwininfo and xprop to see where it put the window;
# dpkg-dev and file for cpack's dependency lookup, lintian, appstream and desktop-file-utils to check the package;
# librsvg2-bin for scripts/make-icons, debootstrap for scripts/check-fresh-root; the browser build's own list
# below). Sourced, not run.
# What building and playing need (scripts/play installs only these; the play preset builds with no more).
RICOCHET_PLAYER_PACKAGES=(
  cmake g++ make pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbox2d-dev nlohmann-json3-dev libsqlite3-dev libtweeny-dev libcli11-dev
  libfontconfig-dev libunibreak-dev fonts-wqy-microhei
)
# What the tests, benchmarks, sanitizers, fuzzers and the JNI tests add (scripts/test installs both lists).
RICOCHET_DEVELOPER_PACKAGES=(
  python3
  fonts-noto-cjk  # a font collection whose first face is not the Chinese one (the font-face tests)
  googletest libgtest-dev libbenchmark-dev
  openjdk-17-jdk-headless
  xvfb xauth xdotool x11-utils openbox
  clang libclang-rt-dev
  clang-format  # scripts/check-format: the sources against .clang-format
  sox libebur128-1
  time  # GNU time: the peak memory of scripts/hostile-sounds
  dpkg-dev file lintian appstream desktop-file-utils librsvg2-bin debootstrap
)
# What the browser build and its test add (scripts/web; scripts/test installs it too): emscripten, dpkg-dev's
# dpkg-source for Debian's source packages, tcl for SQLite's amalgamation, curl and patch for a source the mirror
# lacks, python3-fonttools for the font's subset, chromium for the browser test. The libraries' sources also
# need apt's deb-src entry (ricochet_web_sources).
RICOCHET_WEB_PACKAGES=(emscripten dpkg-dev tcl curl patch python3-fonttools chromium)
RICOCHET_PACKAGES=("${RICOCHET_PLAYER_PACKAGES[@]}" "${RICOCHET_DEVELOPER_PACKAGES[@]}" "${RICOCHET_WEB_PACKAGES[@]}")

# ricochet_missing_packages PACKAGE...: those of PACKAGE... not installed.
ricochet_missing_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  echo "${missing[@]}"
}

# ricochet_install_packages [player|web]: installs what is missing of every list, or of the player's or the
# browser build's alone.
ricochet_install_packages() {
  local wanted=("${RICOCHET_PACKAGES[@]}") missing
  if [ "${1:-}" = player ]; then wanted=("${RICOCHET_PLAYER_PACKAGES[@]}"); fi
  if [ "${1:-}" = web ]; then wanted=("${RICOCHET_WEB_PACKAGES[@]}"); fi
  missing=$(ricochet_missing_packages "${wanted[@]}")
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Ricochet needs these Debian packages. Install them with:" >&2
    echo "  sudo apt-get install -y $missing" >&2
    exit 1
  fi
  echo "Installing: $missing"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  # shellcheck disable=SC2086
  apt-get install -y -qq --no-install-recommends $missing
}

# ricochet_web_sources: apt's deb-src entry for bookworm, added when apt knows no source package (the browser
# build's libraries are built from Debian's own sources with `apt-get source`).
ricochet_web_sources() {
  apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version:' && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "The browser build needs apt's deb-src entry; as root, run: source scripts/deps.sh; ricochet_web_sources" >&2
    exit 1
  fi
  cat >/etc/apt/sources.list.d/ricochet-web-src.sources <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  apt-get update -qq
}
