#!/usr/bin/env bash
# Installs the Debian packages that are missing, with sudo when not root.
# Without an option: what building and running the program needs, the
# compiler and CMake, and POV-Ray, which renders what it writes, with its
# include files, which hold the fonts of the text that +w writes.
# --preview adds SDL2 for the preview's window (without it the preview
# goes on without a window). --tests adds what the tests and CI need:
# GoogleTest; SDL2, Xvfb, xdotool and ImageMagick for the preview's window
# test; groff-base and man-db to check the manual page; dpkg-dev, file and
# lintian to build and check the package; python3-ezdxf, which writes the
# real drawings as binary DXF and is the reference of the geometric check
# of +f; clang for the fuzzer. --bench adds Google Benchmark and time.
# install-deps.sh [--preview] [--tests] [--bench]
set -euo pipefail
packages=(g++ cmake make povray povray-includes)
preview=(pkg-config libsdl2-dev)
for option in "$@"; do
  case $option in
    --preview) packages+=("${preview[@]}") ;;
    --tests) packages+=("${preview[@]}" libgtest-dev libgmock-dev xvfb xdotool imagemagick groff-base man-db
                        dpkg-dev file lintian python3-ezdxf clang) ;;
    --bench) packages+=(libbenchmark-dev time) ;;
    *) echo "usage: $0 [--preview] [--tests] [--bench]" >&2; exit 2 ;;
  esac
done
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
