#!/usr/bin/env bash
# Installs the Debian packages that are missing, with sudo when not root.
# Without an option: what building and running the program needs, the
# compiler and CMake, SDL2 for the preview's window, and POV-Ray, which
# renders what it writes, with its include files, which hold the fonts of
# the text that +w writes. --tests adds what the tests and CI need:
# GoogleTest; Xvfb, xdotool and ImageMagick for the preview's window test;
# groff-base and man-db to check the manual page; dpkg-dev, file and
# lintian to build and check the package; python3-ezdxf, which writes the
# real drawings as binary DXF and is the reference of the geometric check
# of +f; clang for the fuzzer. --bench adds Google Benchmark and time.
# install-deps.sh [--tests] [--bench]
set -euo pipefail
packages=(g++ cmake make pkg-config libsdl2-dev povray povray-includes)
for option in "$@"; do
  case $option in
    --tests) packages+=(libgtest-dev libgmock-dev xvfb xdotool imagemagick groff-base man-db dpkg-dev file
                        lintian python3-ezdxf clang) ;;
    --bench) packages+=(libbenchmark-dev time) ;;
    *) echo "usage: $0 [--tests] [--bench]" >&2; exit 2 ;;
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
