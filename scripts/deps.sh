# Shared by scripts/play and scripts/test: the Debian packages the build and the tests need, installed when
# missing (clang and its libFuzzer runtime for the fuzz preset, python3 for scripts/fuzz's seeds and
# scripts/make-sounds, sox to listen to and inspect the sounds: `sox FILE -n stats`). Sourced, not run.
# What building and playing need (scripts/play installs only these).
RICOCHET_PLAYER_PACKAGES=(
  cmake g++ make pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbox2d-dev nlohmann-json3-dev libsqlite3-dev libtweeny-dev libcli11-dev
  libfontconfig-dev fonts-wqy-microhei
)
# What the tests, benchmarks, sanitizers, fuzzers and the JNI tests add (scripts/test installs both lists).
RICOCHET_DEVELOPER_PACKAGES=(
  python3
  googletest libgtest-dev libbenchmark-dev
  openjdk-17-jdk-headless
  xvfb xauth xdotool
  clang libclang-rt-dev
  sox
  time  # GNU time: the peak memory of scripts/hostile-sounds
)
RICOCHET_PACKAGES=("${RICOCHET_PLAYER_PACKAGES[@]}" "${RICOCHET_DEVELOPER_PACKAGES[@]}")

ricochet_missing_packages() {
  local missing=()
  for p in "${RICOCHET_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  echo "${missing[@]}"
}

ricochet_install_packages() {
  local missing
  missing=$(ricochet_missing_packages)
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
