#!/usr/bin/env bash
# Installs the Debian packages that building, testing and the preview need,
# only those missing; with sudo when not root. groff-base and man-db check
# the manual page; dpkg-dev (dpkg-shlibdeps) and file build the package;
# python3-ezdxf writes the real drawings as binary DXF for their test and
# is the reference of the geometric check of +f.
set -euo pipefail
packages=(g++ cmake make pkg-config libgtest-dev libgmock-dev libbenchmark-dev libsdl2-dev
          povray xvfb xdotool imagemagick time clang groff-base man-db dpkg-dev file
          python3-ezdxf)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
