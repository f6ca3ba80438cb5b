#!/usr/bin/env bash
# Installs the Debian packages the project needs to build, test and run; does nothing when all are there.
set -euo pipefail

packages=(
  g++ cmake ninja-build ccache pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev
  # The window layer asks the X display whether a window manager runs.
  libxcb1-dev
  # The toolkit's own translations of its standard dialogs (file, font), loaded for the interface's language.
  qt6-translations-l10n
  fonts-liberation fonts-dejavu-core
  # End-to-end tests: a virtual X server, a window manager, input, screenshots and pixel reading, PDF pages.
  xvfb openbox xdotool x11-utils imagemagick poppler-utils
  # The text a test copies from a field, read from the clipboard as another program reads it.
  xclip
  # A window closed as a task bar closes it: a request to the window manager.
  wmctrl
)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update
"${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
