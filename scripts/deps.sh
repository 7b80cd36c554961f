# Installs the Debian 12 packages Vrel needs that this machine lacks. Sourced by ./play and ./run-tests.
VREL_BUILD_PACKAGES=(cmake ninja-build g++ pkg-config clang-format
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev fonts-dejavu-core libepoxy-dev
  libglm-dev libbullet-dev nlohmann-json3-dev libcli11-dev libspdlog-dev librsvg2-bin libfontconfig-dev
  libtinygltf-dev)
VREL_TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth libgl1-mesa-dri python3
  appstream desktop-file-utils groff-base)

vrel_install_packages() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
