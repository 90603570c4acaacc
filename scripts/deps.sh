# Shared by scripts/play and scripts/test: the Debian packages the build and the tests need, installed when
# missing (clang and its libFuzzer runtime for the fuzz preset, python3 for scripts/fuzz's seeds and
# scripts/make-sounds, sox to listen to and inspect the sounds: `sox FILE -n stats`; Openbox, a window manager
# for the window tests' virtual display, and x11-utils' xwininfo and xprop to see where it put the window;
# dpkg-dev and file for cpack's dependency lookup, lintian, appstream and desktop-file-utils to check the package;
# librsvg2-bin for scripts/make-icons, debootstrap for scripts/check-fresh-root; emscripten and chromium for
# scripts/web). Sourced, not run.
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
  sox libebur128-1
  time  # GNU time: the peak memory of scripts/hostile-sounds
  dpkg-dev file lintian appstream desktop-file-utils librsvg2-bin debootstrap
  emscripten chromium python3-fonttools  # the browser build, its font and its test (scripts/web)
)
RICOCHET_PACKAGES=("${RICOCHET_PLAYER_PACKAGES[@]}" "${RICOCHET_DEVELOPER_PACKAGES[@]}")

# ricochet_missing_packages PACKAGE...: those of PACKAGE... not installed.
ricochet_missing_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  echo "${missing[@]}"
}

# ricochet_install_packages [player]: installs what is missing of both lists, or of the player's alone.
ricochet_install_packages() {
  local wanted=("${RICOCHET_PACKAGES[@]}") missing
  if [ "${1:-}" = player ]; then wanted=("${RICOCHET_PLAYER_PACKAGES[@]}"); fi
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
