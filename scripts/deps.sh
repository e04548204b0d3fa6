# Installs the Debian packages the build needs, only those that are missing.
# Sourced by the scripts in this folder; takes the package list as arguments.
yvo_install_missing() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  # Through env: sudo drops the caller's environment, and a package prompt would stall CI.
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
}

# What the game itself needs to be built and played (scripts/play): a compiler, the build tools
# and the libraries the game links. Every library the play build's configure finds must come from
# one of these (scripts/check-play-packages proves it).
YVO_PLAY_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  zlib1g-dev libpng-dev libjpeg62-turbo-dev
  libogg-dev libvorbis-dev libopenal-dev libsdl2-dev libx11-dev
  libgl-dev libegl-dev libglx-dev libopengl-dev libglu1-mesa-dev
)

# Everything the tests need beyond that.
YVO_BUILD_PACKAGES=(
  "${YVO_PLAY_PACKAGES[@]}"
  # The sanitized build: clang builds it more than twice as fast as GCC, lld links it.
  clang lld libclang-rt-14-dev
  libgtest-dev libgmock-dev
  libjpeg-turbo-progs
  xvfb xauth xdotool x11-utils zip unzip
)

# The benchmarks: scripts/bench, and the suite, which runs each once in its short mode.
YVO_BENCH_PACKAGES=(libbenchmark-dev libpugixml-dev)

# The content generators run on Debian's /usr/bin/python3 with these packages only.
YVO_ASSET_PACKAGES=(
  python3 python3-pil python3-numpy python3-cairo
  sox vorbis-tools espeak-ng
  fonts-dejavu-core fonts-liberation2 fonts-comic-neue
)
