#!/usr/bin/env bash
# Installs the Debian packages the program and its tests need.
# Idempotent: when every package is present it only checks and returns.
set -euo pipefail

PACKAGES=(
    build-essential cmake ninja-build ccache pkg-config
    qt6-base-dev libqt6sql6-ibase libqt6sql6-mysql
    libfbclient2 firebird-dev firebird3.0-server-core firebird3.0-utils firebird3.0-server
    libxml2-dev libxml2-utils libicu-dev libssl-dev openssl libcurl4-openssl-dev zlib1g-dev
    libzint-dev libxlsxwriter-dev
    fonts-liberation2 fonts-dejavu-core
    libgtest-dev libgmock-dev libbenchmark-dev poppler-utils zbar-tools xauth
    xmlsec1 mariadb-server
    # the NF-e benchmark's peer, measured beside it (benchmarks/peers/nfe_lxml.py)
    python3-lxml python3-xmlsec
    xvfb xdotool x11-utils openbox tango-icon-theme qt6-translations-l10n
)

# One question to the package database for all of them (one each took seconds).
installed=" $(dpkg-query -W -f='${Package} ${Status}\n' "${PACKAGES[@]}" 2>/dev/null |
    awk '$2 == "install" && $3 == "ok" && $4 == "installed" { printf "%s ", $1 }' || true)"
missing=()
for p in "${PACKAGES[@]}"; do
    if [[ "$installed" != *" $p "* ]]; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
